// Faces, gradients, the gradient painter, colour-picker planes, the DIB section
// wrapper, the signature pad and JPEG files. Each painted picture is also written as
// a PNG under the build folder ("test-images/") so that it can be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <zlib.h>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/os/Paths.h"
#include "ui/graphics/cDIBSection.h"
#include "ui/graphics/clsDegrades2.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/clsPintaPicBox.h"
#include "ui/graphics/modTiposGraficos.h"
#include "tests/platform/gdi/FuentesFijas.h"

namespace ui::graphics {
namespace {

using namespace modTiposGraficos;

void Ver(const std::string& nombre, const gdi::Bitmap& b) {
    const auto dir = std::filesystem::path(TILLORA_BINARY_DIR) / "test-images";
    std::filesystem::create_directories(dir);
    gdi::WriteFileBytes((dir / (nombre + ".png")).string(), gdi::EncodePng(b));
}

bool Iguales(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (gdi::ColorOf(a.At(x, y)) != gdi::ColorOf(b.At(x, y))) return false;
    return true;
}

// The style version is module state: each test sets the one it needs and puts the
// measured one back.
class Estilo : public ::testing::Test {
protected:
    void SetUp() override {
        Reiniciar_Estilos_GDI();
        Inicializar_Estilos_GDI();
        m_version = gGDI_Version;
    }
    void TearDown() override { gGDI_Version = m_version; }
    std::int32_t m_version = 0;
};

clsICeldaXY Celda(std::int32_t w, std::int32_t h, gdi::ColorRef color) {
    clsICeldaXY c;
    c.Width(w);
    c.Height(h);
    c.Color = color;
    // Shaded from the table (the relief painter fills plain faces with the courtesy
    // colour) on a white surround.
    c.Estilo = 2;
    c.ColorCortesia = 0xFFFFFF;
    return c;
}

TEST_F(Estilo, ADisabledCellPaintsInTheGreyTable) {
    for (std::int32_t v : {1, 2, 3}) {
        gGDI_Version = v;
        auto roja = Celda(60, 40, 0x0000FF);
        roja.Enabled = false;
        auto gris = Celda(60, 40, 0xC0C0C0);
        auto a = Pintar_Fondo_Celda(0, roja);
        auto b = Pintar_Fondo_Celda(0, gris);
        ASSERT_TRUE(a && a->Valido());
        EXPECT_TRUE(Iguales(*a->CurrDibSectionPTR(), *b->CurrDibSectionPTR())) << "version " << v;
    }
}

TEST_F(Estilo, GradientStepsOfANewCellFollowTheVersion) {
    for (auto [v, pasos] : {std::pair{1, 4}, std::pair{2, 2}, std::pair{3, 2}}) {
        gGDI_Version = v;
        auto c = Celda(30, 20, 0x707172);
        Pintar_Fondo_Celda(0, c);
        EXPECT_EQ(c.Degrades, pasos) << "version " << v;
    }
}

// Every version and geometry paints the same face twice over, inside its rectangle,
// and the gel geometries of version 1 differ from the plain relief.
TEST_F(Estilo, FacesAreDeterministicAndGelDiffersFromRelief) {
    std::vector<std::shared_ptr<gdi::Bitmap>> v1;
    for (std::int32_t v : {1, 2, 3}) {
        for (std::int32_t geo : {0, 1, 2, 3}) {
            gGDI_Version = v;
            auto c = Celda(120, 80, 0xD08040);
            c.EstiloGeometria = geo;
            auto a = Pintar_Fondo_Celda(0, c);
            auto c2 = Celda(120, 80, 0xD08040);
            c2.EstiloGeometria = geo;
            auto b = Pintar_Fondo_Celda(0, c2);
            ASSERT_TRUE(Iguales(*a->CurrDibSectionPTR(), *b->CurrDibSectionPTR())) << v << "/" << geo;
            Ver("cara_v" + std::to_string(v) + "_geo" + std::to_string(geo), *a->CurrDibSectionPTR());
            if (v == 1) {
                auto copia = gdi::Bitmap::Create(120, 80, 24);
                gdi::Dc d(copia);
                gdi::BitBlt(d, 0, 0, 120, 80, a->hdc(), 0, 0, gdi::SRCCOPY);
                v1.push_back(copia);
            }
        }
    }
    ASSERT_EQ(v1.size(), 4u);
    for (std::size_t g = 1; g < 4; ++g) EXPECT_FALSE(Iguales(*v1[0], *v1[g])) << "geometry " << g;
}

// Faces are pixel loops without antialiasing or fonts, so their bytes are fixed: a
// change here is a change of look, to be checked in the PNGs and then recorded.
TEST_F(Estilo, FacesMatchTheirRecordedChecksums) {
    gdi::SetMonitorInfo(nullptr);  // the style sizes of the default 1024 x 768 screen
    Reiniciar_Estilos_GDI();
    Inicializar_Estilos_GDI();
    struct Dorado {
        std::int32_t version, geometria;
        std::uint32_t crc;
    };
    const Dorado dorados[] = {
        {1, 0, 845250017u},  {1, 1, 553071598u},  {1, 2, 2174607347u},
        {1, 3, 3766143399u}, {2, 0, 2593627371u}, {3, 0, 1960152471u},
    };
    for (const Dorado& d : dorados) {
        gGDI_Version = d.version;
        // A colour of its own: gradient tables are cached by colour and step count.
        auto c = Celda(120, 80, 0xD08041);
        c.EstiloGeometria = d.geometria;
        auto cara = Pintar_Fondo_Celda(0, c);
        const auto bytes = cara->CurrDibSectionPTR()->ExportDib();
        const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
        EXPECT_EQ(crc, d.crc) << "version " << d.version << " geometry " << d.geometria;
    }
}

TEST_F(Estilo, CourtesyMarginKeepsItsColour) {
    gGDI_Version = 3;
    auto c = Celda(50, 50, 0xFFFFFF);
    c.Cortesia = 3;
    c.ColorCortesia = 0x00FF00;
    c.ForzarRect = true;
    auto a = Pintar_Fondo_Celda(0, c);
    EXPECT_EQ(gdi::GetPixel(a->hdc(), 0, 0), 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(a->hdc(), 25, 1), 0x00FF00);
    EXPECT_NE(gdi::GetPixel(a->hdc(), 25, 25), 0x00FF00);
}

TEST_F(Estilo, KeyWithTextInkStaysInsideTheCell) {
    gGDI_Version = 1;
    auto c = Celda(120, 80, 0xE0E0E0);
    c.Text = "CAFÉ CON LECHE";
    c.ColorTexto = 0x000000;
    c.FontFit = true;
    auto cara = Pintar_Fondo_Celda(0, c);
    gdi::StdFont f;
    f.Name = "Arial";
    f.Size = 14;
    Rect out{};
    Pintar_Texto_Celda(cara->hdc(), c, out, &f, gdi::kNoColor, 0);
    Ver("tecla_texto", *cara->CurrDibSectionPTR());
    int tinta = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (gdi::GetPixel(cara->hdc(), x, y) == 0) ++tinta;
    EXPECT_GT(tinta, 40);
    EXPECT_GE(out.left, 0);
    EXPECT_LE(out.right, 120);
}

TEST_F(Estilo, GradientPainterDrawsIntoTheGivenDc) {
    gGDI_Version = 1;
    gdi::Dc dc(gdi::Bitmap::Create(100, 40, 24));
    gdi::FillRect(dc, {0, 0, 100, 40}, 0xFF00FF);
    clsDegrades2 d;
    d.Caption("OK");
    d.Inicializar(0, 4, 0, 10, 5, 80, 30, 0xC08040, 0xFFFFFF, true, 0, &dc);
    Ver("degradado", *dc.Surface());
    EXPECT_EQ(gdi::GetPixel(dc, 5, 2), 0xFF00FF);  // outside the face: untouched
    EXPECT_NE(gdi::GetPixel(dc, 50, 20), 0xFF00FF);
}

TEST_F(Estilo, GradientPainterFromAnObjectInTwips) {
    gGDI_Version = 2;
    gdi::Dc dc(gdi::Bitmap::Create(60, 40, 24));
    gdi::FillRect(dc, {0, 0, 60, 40}, 0xFF00FF);
    clsDegrades2 d;
    d.InicializarComoVentana(0, 600, 300, 150, 75, 0x40C080, 0x123456, false, 2, 1, nullptr, &dc);
    EXPECT_EQ(d.Celda().Left(), 10);
    EXPECT_EQ(d.Celda().Top(), 5);
    EXPECT_EQ(d.Celda().Width(), 40);
    EXPECT_EQ(d.Celda().Height(), 20);
    EXPECT_EQ(d.BackColor(), 0x40C080);
    EXPECT_EQ(d.ForeColor(), 0x123456);
    EXPECT_EQ(gdi::GetPixel(dc, 5, 5), 0xFF00FF);
    EXPECT_NE(gdi::GetPixel(dc, 30, 15), 0xFF00FF);
    clsDegrades2 viejo;  // paints through the window's DC: none here, nothing painted
    viejo.InicializarAntiguo(0, 2, 1, 0, 0, 300, 300, 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(viejo.ColorCaption(), 0x0000FF);
    EXPECT_EQ(viejo.Celda().Width(), 20);
}

TEST(Degradados, TableRunsFromLightThroughTheMiddleToDark) {
    std::vector<ColorRef> t;
    Tabla_Degradado(4, t, 0x0000FF, 0x0000FF);
    ASSERT_EQ(t.size(), 9u);
    // The light end is lighter than the middle, the dark end darker.
    auto luz = [](ColorRef c) { return gdi::RedOf(c) + gdi::GreenOf(c) + gdi::BlueOf(c); };
    EXPECT_GT(luz(t.front()), luz(t[4]));
    EXPECT_LT(luz(t.back()), luz(t[4]));
    auto planos = gdi::Bitmap::Create(9 * 10, 10, 24);
    gdi::Dc dc(planos);
    for (int i = 0; i < 9; ++i) gdi::FillRect(dc, {10 * i, 0, 10 * i + 10, 10}, t[static_cast<std::size_t>(i)]);
    Ver("tabla_degradado", *planos);
}

// ---- colour-picker planes ----

TEST(Selector, HueSaturationPlaneAndLuminanceBar) {
    gdi::Dc plano(gdi::Bitmap::Create(240, 256, 24));
    Pintar_Paleta_HLS(plano);
    Ver("paleta_hls", *plano.Surface());
    EXPECT_EQ(gdi::GetPixel(plano, 0, 0), 0xFF00FF);  // hue -1: magenta, full saturation
    const ColorRef abajo = gdi::GetPixel(plano, 100, 255);
    // The last row drawn has saturation 1/128: all but grey.
    EXPECT_NEAR(gdi::RedOf(abajo), 128, 2);
    EXPECT_NEAR(gdi::GreenOf(abajo), 128, 2);
    EXPECT_NEAR(gdi::BlueOf(abajo), 128, 2);

    gdi::Dc barra(gdi::Bitmap::Create(20, 256, 24));
    Pintar_Barra_Luminancia(barra, 20, 2.0f, 1.0f);
    Ver("barra_luminancia", *barra.Surface());
    EXPECT_EQ(gdi::GetPixel(barra, 10, 0), 0xFFFFFF);
    EXPECT_EQ(gdi::GetPixel(barra, 10, 255), 0);
    Pintar_Barra_Luminancia(barra, 20, 2.0f, 0.0f);
    for (int y = 0; y < 256; y += 15) {
        const ColorRef c = gdi::GetPixel(barra, 3, y);
        EXPECT_EQ(gdi::RedOf(c), gdi::GreenOf(c)) << y;
        EXPECT_EQ(gdi::GreenOf(c), gdi::BlueOf(c)) << y;
    }
}

// ---- DIB section wrapper ----

TEST(SeccionDib, BilinearResampleAndCrop) {
    cDIBSection s;
    ASSERT_TRUE(s.Create(2, 2));
    EXPECT_EQ(s.BytesPerScanLine(), 8);
    // Rows are addressed bottom-up by the resampler; the picture stays upright.
    gdi::SetPixel(s.hdc(), 0, 1, 0x000000);
    gdi::SetPixel(s.hdc(), 1, 1, 0x0000C8);  // red 200
    gdi::SetPixel(s.hdc(), 0, 0, 0x000000);
    gdi::SetPixel(s.hdc(), 1, 0, 0x0000C8);
    auto r = s.Resample(4, 4);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Width(), 4);
    EXPECT_EQ(gdi::GetPixel(r->hdc(), 0, 3), 0);
    EXPECT_EQ(gdi::GetPixel(r->hdc(), 1, 3), 50);  // a quarter of the way to red 200
    auto mismo = s.Resample(2, 2);
    EXPECT_EQ(gdi::GetPixel(mismo->hdc(), 1, 0), 0x0000C8);

    std::int32_t w = 10, h = 1;
    auto c = s.Crop(1, 0, w, h);
    EXPECT_EQ(w, 2);  // lowered to the section's width and written back
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Width(), 2);
    EXPECT_EQ(gdi::GetPixel(c->hdc(), 0, 0), 0x0000C8);

    auto img = s.clsIDib();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Bits(), 24);
    EXPECT_EQ(gdi::GetPixel(img->hdc(), 1, 1), 0x0000C8);
    cDIBSection uno;
    uno.Create(1, 1);
    EXPECT_EQ(uno.BytesPerScanLine(), 4);
    auto nada = uno.Resample(3, 3);  // too narrow to interpolate: nothing read outside
    EXPECT_TRUE(nada);
}

// ---- signature pad ----

TEST(Firma, SegmentsOnlyWhileTheButtonIsHeld) {
    gdi::Dc dc(gdi::Bitmap::Create(20, 20, 24));
    gdi::FillRect(dc, {0, 0, 20, 20}, 0xFFFFFF);
    clsPintaPicBox pad;
    pad.Inicializar(dc, 0);
    pad.MouseMove(0, 0, 2.4f, 2.6f);  // no press: only the position moves
    EXPECT_EQ(gdi::GetPixel(dc, 2, 3), 0xFFFFFF);
    pad.MouseDown(1, 0, 5, 5);
    pad.MouseMove(1, 0, 10, 5);
    EXPECT_EQ(gdi::GetPixel(dc, 5, 5), 0);
    EXPECT_EQ(gdi::GetPixel(dc, 9, 5), 0);
    pad.LostFocus();
    pad.MouseMove(1, 0, 10, 15);
    EXPECT_EQ(gdi::GetPixel(dc, 10, 12), 0xFFFFFF);
    pad.MouseDown(1, 0, 2, 10);
    pad.MouseMove(1, 0, 2, 14);
    EXPECT_EQ(gdi::GetPixel(dc, 2, 12), 0);
    pad.MouseUp(1, 0, 2, 14);
    pad.MouseMove(1, 0, 15, 14);
    EXPECT_EQ(gdi::GetPixel(dc, 10, 14), 0xFFFFFF);
    Ver("firma", *dc.Surface());
}

// ---- JPEG files ----

class Jpeg : public ::testing::Test {
protected:
    void SetUp() override {
        m_raiz = std::filesystem::path(::testing::TempDir()) / ("gdi_jpeg_" + std::to_string(::getpid()) + "_" +
                                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_raiz, ec);
    }
    std::string R(const std::string& n) const { return (m_raiz / n).string(); }
    std::filesystem::path m_raiz;
};

TEST_F(Jpeg, WrittenIntoNewFoldersAndReadBack) {
    clsIDib d;
    d.Create(33, 17, false, false, 24, 0x3060C0, 0);
    ASSERT_TRUE(Grabar_Idib_En_JPEG(d, R("a/b/c.jpg"), 90));
    IdibPtr back;
    ASSERT_TRUE(Leer_JPEG_En_Idib(back, R("a/b/c.jpg"), false));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 33);
    EXPECT_EQ(back->Height(), 17);
    const ColorRef c = gdi::GetPixel(back->hdc(), 16, 8);
    EXPECT_NEAR(gdi::RedOf(c), 0xC0, 4);
    EXPECT_NEAR(gdi::GreenOf(c), 0x60, 4);
    EXPECT_NEAR(gdi::BlueOf(c), 0x30, 4);
}

TEST_F(Jpeg, OverwritingKeepsPermissionsAndDamagedDataIsReported) {
    clsIDib d;
    d.Create(16, 16, false, false, 24, 0xFFFFFF, 0);
    ASSERT_TRUE(Grabar_Idib_En_JPEG(d, R("x.jpg"), 75));
    std::filesystem::permissions(R("x.jpg"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto antes = std::filesystem::status(R("x.jpg")).permissions();
    std::filesystem::permissions(R("x.jpg"), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_TRUE(Grabar_Idib_En_JPEG(d, R("x.jpg"), 75));
    std::filesystem::permissions(R("x.jpg"), antes);

    // A picture whose scan data outweigh the header, cut in the middle of the scan.
    clsIDib ruido;
    ruido.Create(64, 64, false, false, 24, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gdi::SetPixel(ruido.hdc(), x, y, gdi::Rgb((x * 77) % 256, (y * 31) % 256, (x * y) % 256));
    ASSERT_TRUE(Grabar_Idib_En_JPEG(ruido, R("y.jpg"), 95));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(gdi::ReadFileBytes(R("y.jpg"), bytes));
    bytes.resize(bytes.size() * 3 / 4);
    gdi::WriteFileBytes(R("roto.jpg"), bytes);
    std::vector<std::string> avisos;
    Fijar_Aviso_JPEG([&](const std::string& t) { avisos.push_back(t); });
    IdibPtr back;
    EXPECT_FALSE(Leer_JPEG_En_Idib(back, R("roto.jpg"), false));
    Fijar_Aviso_JPEG(nullptr);
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back(), "Cannot read Image Data from file.");
}

}  // namespace
}  // namespace ui::graphics
