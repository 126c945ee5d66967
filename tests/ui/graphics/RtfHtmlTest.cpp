// RTF to HTML: the reading helpers, the converter on small documents, and the HTML it
// writes parsed back to check that its tags nest.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <string>

#include "platform/vb/VbError.h"
#include "ui/graphics/MODGF_RTF_HTML.h"

namespace ui::graphics::MODGF_RTF_HTML {
namespace {

// RTF text here breaks lines with CR LF.
const std::string CRLF = "\r\n";

// ---- reading helpers ----

TEST(RtfLectura, TrimmingTakesSpacesFirstThenLineBreaks) {
    // The second case has nothing but a break, so it trims to empty. In the last case the outer
    // ends are line breaks, so no spaces go in the first pass. Removing the breaks then leaves the
    // shielded leading space of " x".
    EXPECT_EQ(Recortar_Saltos(""), "");
    EXPECT_EQ(Recortar_Saltos(CRLF), "");
    EXPECT_EQ(Recortar_Saltos("  abc " + CRLF), "abc ");
    EXPECT_EQ(Recortar_Saltos(CRLF + " x" + CRLF + CRLF), " x");
}

TEST(RtfLectura, LinesKeepTheSpacesTheirBreakShields) {
    // Siguiente_Linea returns the first line without its CR LF and removes both from t.
    std::string t = "abc " + CRLF + "  def";
    EXPECT_EQ(Siguiente_Linea(t), "abc ");
    EXPECT_EQ(t, "  def");
    // The last line is returned without its leading spaces, leaving t empty.
    EXPECT_EQ(Siguiente_Linea(t), "def");
    EXPECT_EQ(t, "");
}

TEST(RtfLectura, Tokens) {
    struct Caso {
        std::string linea, token, resto;
    };
    // A control word takes a signed number and one following space ("\fs20  x" leaves " x"). \'
    // takes exactly two hex digits. Text runs up to a backslash or brace. Braces, escaped symbols,
    // "\*" and a single leading space are each their own token.
    const Caso casos[] = {
        {"\\par}", "\\par", "}"},
        {"\\b bold", "\\b", "bold"},
        {"\\fs20  x", "\\fs20", " x"},
        {"Hello world\\par", "Hello world", "\\par"},
        {"abc}", "abc", "}"},
        {"\\'e9t", "\\'e9", "t"},
        {"\\'e9 t", "\\'e9", " t"},
        {"\\li-360\\fi", "\\li-360", "\\fi"},
        {"\\tabx", "\\tabx", ""},
        {"x", "x", ""},
        {"}", "}", ""},
        {"{\\b", "{", "\\b"},
        {"\\\\x", "\\\\", "x"},
        {"\\{x", "\\{", "x"},
        {" \\i y", " ", "\\i y"},
        {"\\*\\pn", "\\*", "\\pn"},
    };
    for (const Caso& c : casos) {
        std::string linea = c.linea;
        EXPECT_EQ(Siguiente_Elemento(linea), c.token) << c.linea;
        EXPECT_EQ(linea, c.resto) << c.linea;
    }
}

TEST(RtfLectura, GroupsAreCutOutWithTheirBraces) {
    // The position is 1-based and may point anywhere inside the group. The cut reaches back to its
    // opening brace and on to the matching closing brace, past nested groups. Of the two CR LF
    // that followed the group, one is removed with it.
    std::string t = "\\rtf1{\\fonttbl{\\f0 Arial;}}" + CRLF + CRLF + "\\pard";
    EXPECT_EQ(Extraer_Grupo(t, t.find("\\fonttbl") + 1), "{\\fonttbl{\\f0 Arial;}}");
    EXPECT_EQ(t, "\\rtf1" + CRLF + "\\pard");
    std::string inicio = "{\\info x}rest";
    EXPECT_EQ(Extraer_Grupo(inicio, 2), "{\\info x}");
    EXPECT_EQ(inicio, "rest");
    std::string abierto = "a{\\x b";  // no closing brace: up to the end
    EXPECT_EQ(Extraer_Grupo(abierto, 3), "{\\x b");
    EXPECT_EQ(abierto, "a");
}

TEST(RtfLectura, ColourTable) {
    // The entry before the first ";" is empty and not kept. Each later entry becomes uppercase
    // RRGGBB hex.
    const auto t = Leer_Tabla_Colores("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "FF0000");
    EXPECT_EQ(t[1], "0080FF");
    EXPECT_TRUE(Leer_Tabla_Colores("{\\colortbl \\red1\\green2\\blue3}").empty());  // no ";": left empty
    // Components are not clamped: red 999 is written as 3E7 ahead of "00" "00".
    EXPECT_EQ(Leer_Tabla_Colores("{\\colortbl ;\\red999\\green0\\blue0;}")[0], "3E70000");
}

TEST(RtfLectura, FontTableStopsAtAGap) {
    // Entries are read in order while the numbers run f0, f1, ...; after f0, an f2 ends the table.
    // A nested {\*\panose} group is skipped, and the name runs up to ";".
    auto t = Leer_Tabla_Fuentes("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "Arial");
    EXPECT_EQ(t[1], "Symbol");
    t = Leer_Tabla_Fuentes("{\\fonttbl{\\f0 Arial;}{\\f2 Courier;}}");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "Arial");
    t = Leer_Tabla_Fuentes("{\\fonttbl{\\f0\\froman{\\*\\panose 02020603050405020304}Times New Roman;}}");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "Times New Roman");
    // Text with no table, or a name with no ";", still yields one entry, which for the name case
    // is empty.
    EXPECT_EQ(Leer_Tabla_Fuentes("nothing").size(), 1u);
    EXPECT_EQ(Leer_Tabla_Fuentes("{\\fonttbl{\\f0 Arial}}"), std::vector<std::string>{""});  // no ";" after the name
}

TEST(RtfLectura, ReplacingNeverSearchesInsertedText) {
    // Scanning resumes after each inserted text, so "aaa" gives six a's. An empty search text
    // leaves the input unchanged.
    EXPECT_EQ(Reemplazar_Texto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Reemplazar_Texto("", "a", "b"), "");
    EXPECT_EQ(Reemplazar_Texto("abc", "", "x"), "abc");
    // Long documents are not limited to 32,767 characters.
    const std::string largo(40000, 'x');
    EXPECT_EQ(Reemplazar_Texto(largo + "<", "<", "&lt;"), largo + "&lt;");
}

TEST(RtfLectura, HexEscapes) {
    struct Caso {
        const char* hh;
        bool literales;
        std::string out;
    };
    // Only lowercase hex is recognised, so "E9" gives nothing, as do a single digit and "00". With
    // literales some codes come out as characters (é, Ñ, š, ž) and others still as entities
    // (&auml;, &yuml;). "99" gives an "<rtf>:" fragment that the converter later turns into
    // <sup>TM</sup>.
    const Caso casos[] = {
        {"e9", false, "&eacute;"}, {"e9", true, "é"},          {"e4", true, "&auml;"}, {"E9", false, ""},
        {"ae", false, ""},         {"00", true, ""},           {"a0", false, "&nbsp;"}, {"a9", false, "&copy;"},
        {"bf", false, "&iquest;"}, {"d1", true, "Ñ"},          {"f1", false, "&ntilde;"}, {"ff", true, "&yuml;"},
        {"85", false, "..."},      {"9a", false, "š"},         {"9e", true, "ž"},
        {"99", false, "<rtf>:\\super TM\\nosupersub"},         {"93", false, ""},        {"e", false, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(Caracter_HTML(c.hh, c.literales), c.out) << c.hh;
    // Es_Digito is true only for a single decimal digit.
    EXPECT_TRUE(Es_Digito("7"));
    EXPECT_FALSE(Es_Digito("x"));
    EXPECT_FALSE(Es_Digito("12"));
}

// ---- the converter ----

struct Conversion {
    std::string rtf;
    // Option text such as "+F=2", "-FF" or "+CR".
    std::string opciones;
    // With false, font tags are left out and the text starts with a space.
    bool fuentes;
    // Passed through to Caracter_HTML to choose literal characters over entities.
    bool literales;
    std::string html;
};

class Convertir : public ::testing::TestWithParam<Conversion> {};

TEST_P(Convertir, WritesTheExpectedFragment) {
    const Conversion& c = GetParam();
    EXPECT_EQ(RTF_A_HTML(c.rtf, c.opciones, c.fuentes, c.literales), c.html) << c.rtf;
}

// \fs20 in this document comes out as size=2 in the font tag.
const std::string kArial = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 Hello\\par}";
// A bullet list: each item has a \pntext prefix, and the list level sits in a {\*\pn} group.
const std::string kLista =
    "{\\rtf1\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}one\\par{\\pntext\\f1\\'b7\\tab}two\\par}";

INSTANTIATE_TEST_SUITE_P(
    Documentos, Convertir,
    ::testing::Values(
        Conversion{"", "", true, false, ""},
        Conversion{kArial, "", true, false, "<font face=\"Arial\" size=2>Hello</font>"},
        Conversion{kArial, "", false, false, " Hello"},
        Conversion{kArial, "+F=2", true, false, "<font face=\"Arial\">Hello</font>"},
        Conversion{kArial, "-FF", true, false, "Hello"},
        Conversion{"{\\rtf1\\pard\\b bold\\b0 normal\\par}", "", true, false, "<b>bold</b>normal"},
        Conversion{"{\\rtf1\\pard\\b\\i x\\i0 y\\b0 z}", "", true, false, "<b><i>x</i>y</b>z"},
        Conversion{"{\\rtf1\\pard a\\b\\i b}", "", true, false, "a<i><b>b</i></b>"},
        Conversion{"{\\rtf1\\pard\\qc\\b Title\\b0\\par\\pard Body}", "", true, false,
                   "<table width=100%><tr><td align=\"center\"><b>Title</b></td></tr></table><br>Body"},
        Conversion{"{\\rtf1\\pard\\qr\\qc x}", "", true, false,
                   "<table width=100%><tr><td align=\"right\">x</td></tr></table>"},
        Conversion{"{\\rtf1\\pard one\\par two\\par}", "", true, false, "one<br>two"},
        Conversion{"{\\rtf1\\pard one\\par two\\par}", "+CR", true, false, "one<br>\r\ntwo"},
        Conversion{"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\\pard\\cf1 red\\cf2 "
                   "blue\\cf0 plain}",
                   "", true, false,
                   "<font color=\"#FF0000\">red</font><font color=\"#0080FF\">blue</font>plain"},
        Conversion{kLista, "", true, false, "<li>one</li><li>two</li>"},
        Conversion{kLista, "+CR", true, false, "<li>one</li>\r\n<li>two</li>"},
        Conversion{"{\\rtf1\\pard a\\tab b}", "", true, false, "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"},
        Conversion{"{\\rtf1\\pard caf\\'e9}", "", true, false, "caf&eacute;"},
        Conversion{"{\\rtf1\\pard caf\\'e9}", "", true, true, "café"},
        Conversion{"{\\rtf1\\pard caf\\'E9}", "", true, false, "caf"},
        Conversion{"{\\rtf1\\pard x\\'99 y}", "", true, false, "x<sup>TM</sup> y"},
        Conversion{"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\pard\\f1 abc jz\\f0 d}", "", true, false,
                   "&alpha;&beta;&gamma;<font face=\"Arial\">d</font>"},
        Conversion{"{\\rtf1\\pard a <b> c}", "", true, false, "a &lt;b&gt; c"},
        Conversion{"{\\rtf1\\pard \\'b760\\'b7b\\'b762\\'b7x}", "", true, false, "<b>x"},
        Conversion{"{\\rtf1\\pard\\ul u\\ulnone n}", "", true, false, "<u>u</u>n"},
        Conversion{"{\\rtf1\\pard a & \"q\"}", "", true, false, "a & \"q\""},
        Conversion{"{\\rtf1\\pard a\\line b\\lquote c\\'93d}", "", true, false, "abcd"},
        Conversion{"{\\rtf1\\pard x\\par\\b  \\i y}", "", true, false, "x&nbsp;<br><b><i>y</i></b>"},
        Conversion{"{\\rtf1\\pard x\\super 2\\nosupersub  y\\sub i\\nosupersub}", "", true, false,
                   "x<sup>2</sup> y<sub>i</sub>"},
        Conversion{"{\\rtf1\\pard\\strike s\\strike0 \\scaps c\\scaps0 n}", "", true, false,
                   "<s>s</s><span style=\"font-variant: small-caps;\">c</span>n"},
        Conversion{"{\\rtf1\\pard a\\\\b\\{c\\}}", "", true, false, "a\\b{c}"},
        Conversion{"{\\rtf1\\pard{\\*\\generator Riched20;}{\\pict\\pngblip 89504e47}x}", "", true, false, "x"},
        Conversion{"{\\rtf1\\pard x\\up6 2\\up0 y\\dn4 i\\dn0 z}", "", true, false,
                   "x<sup>2</sup>y<sub>i</sub>z"}));

TEST(Convertir, AFaceNumberTheTableLacksKeepsTheFace) {
    // Fonts numbered with a gap: "\f2" has no entry; the conversion goes on.
    EXPECT_EQ(RTF_A_HTML("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f2 Courier;}}\\pard\\f0 a\\f2 b}", "", true, false),
              "<font face=\"Arial\">ab</font>");
}

TEST(Convertir, ABaseSizeBeyondSixteenBitsIsAnOverflow) {
    try {
        // 40000 is above 32767, so reading the base size raises VbError with the overflow number.
        RTF_A_HTML("{\\rtf1 x}", "+F=40000", true, false);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kOverflow);
    }
}

TEST(Convertir, TablesAndBaseSizeOutliveAConversion) {
    // The colour table and base size live in module state. The next call has neither, yet it
    // colours \cf1 blue.
    RTF_A_HTML("{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\pard x}", "+F=3", true, false);
    // No colour table and no "+F=" here: those of the previous document hold.
    EXPECT_EQ(RTF_A_HTML("{\\rtf1\\pard\\cf1\\fs21 x}", "", true, false), "<font color=\"#0000FF\">x</font>");
    // Sets the base size back to 0 so tests run after this one do not inherit 3.
    RTF_A_HTML("", "+F=0", true, false);
}

TEST(Convertir, ALongDocumentConvertsWhole) {
    std::string rtf = "{\\rtf1\\pard ";
    // 3000 lines, each ending in \par and CR LF.
    for (int i = 0; i < 3000; ++i) rtf += "line " + std::to_string(i) + "\\par\r\n";
    rtf += "}";
    const std::string html = RTF_A_HTML(rtf, "", true, false);
    EXPECT_EQ(html.rfind("line 2999"), html.size() - 9);
    EXPECT_NE(html.find("line 0<br>line 1<br>"), std::string::npos);
}

// ---- the HTML parsed back ----

// The element tree as text: name(children) for elements, text as it stands.
void Arbol(xmlNode* n, std::string& out) {
    // Siblings are walked in a loop, and children by recursion. Attributes are ignored, so font
    // faces and colours do not appear in the tree.
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            out += reinterpret_cast<const char*>(n->name);
            out += "(";
            Arbol(n->children, out);
            out += ")";
        } else if (n->type == XML_TEXT_NODE) {
            out += reinterpret_cast<const char*>(n->content);
        }
    }
}

// Parses the fragment inside a div and returns the div's tree; `limpio` tells whether
// the parser met no error (every end tag closing the element that is open).
std::string Parsear(const std::string& html, bool& limpio) {
    // The fragment is wrapped in a div so the parser reads it in body context, and the div's
    // children can be found.
    const std::string doc = "<html><body><div>" + html + "</div></body></html>";
    htmlParserCtxtPtr ctx = htmlCreateMemoryParserCtxt(doc.data(), static_cast<int>(doc.size()));
    htmlCtxtUseOptions(ctx, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    htmlParseDocument(ctx);
    // Both the well-formed flag and the last error number must be clear for the HTML to count as
    // clean.
    limpio = ctx->wellFormed != 0 && ctx->errNo == 0;
    std::string out;
    xmlNode* div = xmlDocGetRootElement(ctx->myDoc);
    // Each step takes the first child, which reaches the div only if html and body have no node
    // ahead of it.
    for (int i = 0; i < 2 && div; ++i) div = div->children;  // html > body > div
    if (div) Arbol(div->children, out);
    // The document belongs to the caller of the context, so it is freed separately before the
    // context.
    xmlFreeDoc(ctx->myDoc);
    htmlFreeParserCtxt(ctx);
    return out;
}

TEST(RtfHtmlParseado, TagsNest) {
    struct Caso {
        std::string rtf, arbol;
    };
    const Caso casos[] = {
        {"{\\rtf1\\pard\\b\\i x\\i0 y\\b0 z}", "b(i(x)y)z"},
        // Closing an outer tag closes what is open inside it and opens it again.
        {"{\\rtf1\\pard\\b b\\i bi\\b0 i\\i0 n}", "b(bi(bi))i(i)n"},
        {"{\\rtf1\\pard\\qc\\b Title\\b0\\par\\pard Body}", "table(tr(td(b(Title))))br()Body"},
        {"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\cf1\\b r\\cf0 b\\b0}", "font(b(r))b(b)"},
        {kLista, "li(one)li(two)"},
        {"{\\rtf1\\pard\\ul\\i u\\ulnone i\\i0 x}", "u(i(u))i(i)x"},
    };
    for (const Caso& c : casos) {
        // Each case checks the tree shape and also that the parser met no error.
        bool limpio = false;
        const std::string html = RTF_A_HTML(c.rtf, "", true, false);
        EXPECT_EQ(Parsear(html, limpio), c.arbol) << html;
        EXPECT_TRUE(limpio) << html;
    }
}

}  // namespace
}  // namespace ui::graphics::MODGF_RTF_HTML
