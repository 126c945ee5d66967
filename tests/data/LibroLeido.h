#pragma once
// A workbook read back by a reader of its own (Python's zipfile and XML parser), so the
// tests check what another program finds in the file, not what our writer meant to put.
// Each cell comes back with its kind as the file states it ("n" number, "s" shared text,
// "inlineStr", "b" boolean, ...), its value and the number format it is shown with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct CeldaLeida {
    std::string tipo;     // "n", "s", "inlineStr", "b", "str", "e"
    std::string valor;    // the shared text resolved; numbers as the file writes them
    std::string formato;  // the format code, or the built-in format's number
};

struct LibroLeido {
    bool leido = false;
    std::vector<std::string> hojas;
    std::map<std::string, std::map<std::string, CeldaLeida>> celdas;  // sheet -> "B2" -> cell

    const CeldaLeida* Celda(const std::string& hoja, const std::string& ref) const {
        auto h = celdas.find(hoja);
        if (h == celdas.end()) return nullptr;
        auto c = h->second.find(ref);
        return c == h->second.end() ? nullptr : &c->second;
    }
    std::size_t Filas(const std::string& hoja) const {
        std::size_t filas = 0;
        auto h = celdas.find(hoja);
        if (h == celdas.end()) return 0;
        for (const auto& [ref, c] : h->second) {
            std::size_t i = 0;
            while (i < ref.size() && !std::isdigit(static_cast<unsigned char>(ref[i]))) ++i;
            filas = std::max<std::size_t>(filas, std::stoul(ref.substr(i)));
        }
        return filas;
    }
};

// Checks the cell hoja!ref: of kind tipo holding valor (numbers compared as numbers), or
// no cell at all when tipo is nullptr.
inline void ComprobarCelda(const LibroLeido& libro, const std::string& hoja, const std::string& ref,
                           const char* tipo, const std::string& valor) {
    SCOPED_TRACE(hoja + "!" + ref);
    const auto* celda = libro.Celda(hoja, ref);
    if (!tipo) {
        EXPECT_FALSE(celda);
        return;
    }
    ASSERT_TRUE(celda);
    EXPECT_EQ(celda->tipo, tipo);
    if (std::string(tipo) == "n") {
        EXPECT_EQ(std::stod(celda->valor), std::stod(valor));
    } else {
        EXPECT_EQ(celda->valor, valor);
    }
}

inline std::string ComillasShell(const std::string& texto) {
    std::string out = "'";
    for (char c : texto) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the xlsx at ruta; leido stays false when the reader could not open it.
inline LibroLeido LeerLibro(const std::filesystem::path& ruta, const std::filesystem::path& carpeta) {
    static const char* kLector = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
def esc(s): return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')
z = zipfile.ZipFile(sys.argv[1])
if z.testzip() is not None: sys.exit(3)
rels = {r.get('Id'): r.get('Target') for r in ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))}
textos = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(M + 'si'):
        textos.append(''.join(t.text or '' for t in si.iter(M + 't')))
estilos = ET.fromstring(z.read('xl/styles.xml'))
formatos = {int(f.get('numFmtId')): f.get('formatCode') for f in estilos.iter(M + 'numFmt')}
xfs = [int(x.get('numFmtId', '0')) for x in estilos.find(M + 'cellXfs').iter(M + 'xf')]
for hoja in ET.fromstring(z.read('xl/workbook.xml')).iter(M + 'sheet'):
    destino = rels[hoja.get(R + 'id')]
    parte = destino[1:] if destino.startswith('/') else 'xl/' + destino
    print('S\t' + esc(hoja.get('name')))
    for c in ET.fromstring(z.read(parte)).iter(M + 'c'):
        tipo = c.get('t', 'n')
        v = c.find(M + 'v')
        valor = v.text if v is not None and v.text is not None else ''
        if tipo == 's': valor = textos[int(valor)]
        elif tipo == 'inlineStr': valor = ''.join(t.text or '' for t in c.iter(M + 't'))
        f = xfs[int(c.get('s', '0'))]
        print('C\t' + c.get('r') + '\t' + tipo + '\t' + esc(valor) + '\t' + esc(formatos.get(f, str(f))))
)PY";
    LibroLeido libro;
    const auto script = carpeta / "lector_libro.py";
    const auto salida = carpeta / "lector_libro.txt";
    std::ofstream(script) << kLector;
    const std::string orden =
        "python3 " + ComillasShell(script.string()) + " " + ComillasShell(ruta.string()) + " > " + ComillasShell(salida.string());
    if (std::system(orden.c_str()) != 0) return libro;
    std::ifstream in(salida);
    auto unesc = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 == s.size()) {
                out += s[i];
                continue;
            }
            const char n = s[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        }
        return out;
    };
    std::string linea, hoja;
    while (std::getline(in, linea)) {
        std::vector<std::string> partes;
        std::stringstream s(linea);
        for (std::string p; std::getline(s, p, '\t');) partes.push_back(unesc(p));
        if (partes.size() == 2 && partes[0] == "S") {
            hoja = partes[1];
            libro.hojas.push_back(hoja);
            libro.celdas[hoja];
        } else if (partes.size() >= 4 && partes[0] == "C") {
            libro.celdas[hoja][partes[1]] = {partes[2], partes[3], partes.size() > 4 ? partes[4] : ""};
        }
    }
    libro.leido = true;
    return libro;
}
