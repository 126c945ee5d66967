// The paint buffer, picture loading and saving, the printer image and loading images
// from files and bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/clsIdibPRN.h"
#include "ui/graphics/clsSaveLoadGDIP.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {
namespace {

class Carpeta : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so runs in parallel never share a
    // folder. It is emptied first in case an earlier run left one behind.
    void SetUp() override {
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 ("gdi_img_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
    }
    void TearDown() override {
        // The error_code overload keeps a failed delete from throwing during teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_raiz, ec);
    }
    std::string R(const std::string& n) const { return (m_raiz / n).string(); }
    std::filesystem::path m_raiz;
};

// ---- paint buffer ----

TEST(BufferPintura, ResizeKeepsTheOldPixelsAndFillsTheRest) {
    clsIDCData b;
    b.Inicializar(10, 10);
    gdi::FillRect(b.hdc(), {0, 0, 10, 10}, 0x00FF00);
    const gdi::Bitmap* antes = b.CurrDibSectionPTR();
    b.Resize(10, 10, 0x0000FF);
    // Growing to 20 x 20 keeps the old pixels and fills only the new area with the colour given.
    EXPECT_EQ(b.CurrDibSectionPTR(), antes);  // same size: the same section
    b.Resize(20, 20, 0x0000FF);
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(gdi::GetPixel(b.hdc(), 9, 9), 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(b.hdc(), 10, 3), 0x0000FF);
    EXPECT_EQ(gdi::GetPixel(b.hdc(), 3, 19), 0x0000FF);
    // A width of 0 keeps the width of 20 and changes only the height. The row is 20 * 3 = 60
    // bytes, already a multiple of 4.
    b.Resize(0, 5, 0);
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(b.Height(), 5);
    EXPECT_EQ(b.BytesPerScanLine(), 60);
}

TEST(BufferPintura, RotatedFontsAndUprightClones) {
    clsIDCData b;
    b.Inicializar(8, 8);
    b.FontAngulo(450);
    // An angle of 450 reads back as 90, and the font's escapement is 900, in tenths of a degree.
    EXPECT_EQ(b.FontAngulo(), 90);
    gdi::LogFont lf;
    lf.face_name = "Arial";
    lf.height = -12;
    b.FontViaTLF(lf);
    EXPECT_EQ(b.FontActual().escapement, 900);
    b.TransparentMode(false);
    EXPECT_EQ(b.hdc().BkMode(), gdi::TRANSPARENT);
    gdi::SetPixel(b.hdc(), 2, 3, 0x123456);
    b.key = "k";
    b.LeftPx = 1;
    b.DSTWidthPx = 9;
    b.FRMTopPx = 4;
    // The clone copies the pixels and the named fields, but its font escapement is 0.
    auto c = b.Clonar();
    ASSERT_TRUE(c);
    EXPECT_EQ(gdi::GetPixel(c->hdc(), 2, 3), 0x123456);
    EXPECT_EQ(c->key, "k");
    EXPECT_EQ(c->LeftPx, 1);
    EXPECT_EQ(c->DSTWidthPx, 9);
    EXPECT_EQ(c->FRMTopPx, 4);
    EXPECT_EQ(c->FontActual().escapement, 0);
}

// ---- picture loading and saving ----

TEST_F(Carpeta, SavingChecksItsArgumentsBeforeTheFile) {
    clsSaveLoadGDIP s;
    auto pic = gdi::Bitmap::Create(4, 4, 24);
    // Format 4 and quality 0 for format 2 both raise an invalid procedure call, and no file is
    // written.
    for (auto [formato, calidad] : {std::pair{4, 90}, std::pair{2, 0}}) {
        try {
            s.SavePicture(pic, R("x.pic"), formato, calidad);
            FAIL() << formato << "/" << calidad;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::kInvalidProcedureCall);
        }
        EXPECT_FALSE(std::filesystem::exists(R("x.pic")));
    }
}

TEST_F(Carpeta, EveryFormatRoundTripsUpright) {
    clsSaveLoadGDIP s;
    // Red over white, the red band a whole JPEG block high so that colour subsampling
    // keeps it red.
    auto pic = gdi::Bitmap::Create(16, 16, 24);
    {
        gdi::Dc dc(pic);
        gdi::FillRect(dc, {0, 0, 16, 16}, 0xFFFFFF);
        gdi::FillRect(dc, {0, 0, 16, 8}, 0x0000FF);
    }
    const char* nombres[] = {"a.bmp", "a.gif", "a.jpg", "a.png"};
    // Formats 0 to 3 map to BMP, GIF, JPEG and PNG. Each one must read back 16 x 16, with red at
    // the top and white at the bottom.
    for (int formato = 0; formato < 4; ++formato) {
        s.SavePicture(pic, R(nombres[formato]), formato, 95);
        auto back = s.LoadPicture(R(nombres[formato]));
        ASSERT_TRUE(back) << nombres[formato];
        EXPECT_EQ(back->Width(), 16);
        EXPECT_EQ(back->Height(), 16);
        const gdi::ColorRef arriba = gdi::ColorOf(back->At(4, 2)), abajo = gdi::ColorOf(back->At(4, 13));
        EXPECT_GT(gdi::RedOf(arriba), 200) << nombres[formato];
        EXPECT_LT(gdi::GreenOf(arriba), 80) << nombres[formato];
        EXPECT_GT(gdi::GreenOf(abajo), 200) << nombres[formato];
    }
}

TEST_F(Carpeta, TransparentPixelsTakeTheBackgroundAndMissingFilesRaise) {
    auto png = gdi::Bitmap::Create(2, 1, 32);
    // Set takes 0xAARRGGBB, while ColorOf returns the colour with blue in the high byte, so opaque
    // blue reads as 0xFF0000.
    png->Set(0, 0, 0x00000000u);  // transparent
    png->Set(1, 0, 0xFF0000FFu);  // opaque blue
    png->MarkDirty();
    gdi::WriteFileBytes(R("t.png"), gdi::EncodePng(*png, true));
    clsSaveLoadGDIP s;
    // The fully transparent pixel takes the background colour passed in, white here.
    auto back = s.LoadPicture(R("t.png"), 0xFFFFFFFF);
    EXPECT_EQ(gdi::ColorOf(back->At(0, 0)), 0xFFFFFF);
    EXPECT_EQ(gdi::ColorOf(back->At(1, 0)), 0xFF0000);
    auto idib = s.LoadPictureIdib(R("t.png"));
    ASSERT_TRUE(idib);
    // LoadPictureIdib keeps the PNG's alpha channel.
    EXPECT_TRUE(idib->AlphaChannel());
    try {
        s.LoadPicture(R("none.png"));
        FAIL();
    } catch (const vb::VbError& e) {
        // A missing file raises error number 0x80044810, with a description that starts with the
        // stream error text.
        EXPECT_EQ(static_cast<std::uint32_t>(e.Number()), 0x80044810u);
        EXPECT_EQ(e.Description().rfind("SHCreateStreamOnFile error ", 0), 0u);
    }
}

// ---- printer image ----

TEST(Impresora, PaddedGreyImagesAndTheirWidths) {
    struct Caso {
        std::int32_t w, h, ancho, multiplicador, ew, eh;
    };
    // multiplicador 2 doubles the padded width, 104 * 2 = 208, and the height is not checked.
    // Otherwise the padding follows the next-multiple-of-8 rule.
    for (const Caso& c : {Caso{100, 50, 0, 1, 104, 56}, Caso{96, 96, 0, 1, 104, 104}, Caso{100, 50, 0, 2, 208, 0}}) {
        auto img = std::make_shared<clsIDib>();
        img->Create(c.w, c.h, false, false, 24, 0x000000, 0);
        clsIdibPRN prn;
        prn.InitIdibPrn(img, c.ancho, c.multiplicador);
        ASSERT_TRUE(prn.Idib());
        EXPECT_NE(prn.Idib(), img);  // a prepared copy, not the image given
        EXPECT_EQ(prn.Idib()->Width(), c.ew);
        if (c.eh) {
            EXPECT_EQ(prn.Idib()->Height(), c.eh);
        }
        EXPECT_EQ(prn.Idib()->Bits(), 8);
        if (c.multiplicador == 1) {
            EXPECT_EQ(gdi::GetPixel(prn.Idib()->hdc(), c.ew - 1, c.eh - 1), 0xFFFFFF);
            // The picture sits inside its padding, dark.
            EXPECT_LT(gdi::RedOf(gdi::GetPixel(prn.Idib()->hdc(), c.ew / 2, c.eh / 2)), 64);
        }
    }
}

// ---- loading images from files and bytes ----

TEST_F(Carpeta, ImagesLoadFromPathsAndBytesAndScaleToAWidth) {
    auto pic = gdi::Bitmap::Create(40, 20, 24);
    {
        gdi::Dc dc(pic);
        gdi::FillRect(dc, {0, 0, 40, 20}, 0x336699);
    }
    const auto bytes = gdi::EncodePng(*pic);
    gdi::WriteFileBytes(R("p.png"), bytes);
    std::int32_t w = 0, h = 0;
    // The size is read from the PNG file.
    modTiposGraficos::Tamano_Imagen_GDIP(R("p.png"), w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    IdibPtr dib;
    gdi::ColorRef back = 0xFFFFFF;
    ASSERT_TRUE(modTiposGraficos::Cargar_Imagen_En_Idib(bytes, dib, back, false));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->Width(), 40);
    EXPECT_EQ(gdi::GetPixel(dib->hdc(), 5, 5), 0x336699);
    IdibPtr chico;
    // A target width of 20 halves the 40 x 20 picture and keeps its ratio, giving 20 x 10.
    ASSERT_TRUE(modTiposGraficos::Cargar_Imagen_En_Idib(R("p.png"), chico, back, false, 0, 0, 20));
    EXPECT_EQ(chico->Width(), 20);
    EXPECT_EQ(chico->Height(), 10);
    IdibPtr nada;
    // A missing file or 3 bytes that are not an image both give false.
    EXPECT_FALSE(modTiposGraficos::Cargar_Imagen_En_Idib(R("no.png"), nada, back, false));
    EXPECT_FALSE(modTiposGraficos::Cargar_Imagen_En_Idib(std::vector<std::uint8_t>{1, 2, 3}, nada, back, false));
}

}  // namespace
}  // namespace ui::graphics
