// Palettes, bitmap files of 1, 4, 8 and 24 bits, the image-bytes form and the raw form:
// sizes and layouts of what is written, and round trips at odd widths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <zlib.h>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/clsPalette.h"

namespace ui::graphics {
namespace {

using namespace clsIDibMod;

// Reads four bytes at offset at as a little-endian unsigned value, so {0x36, 0, 0, 0} gives 54.
// The top byte is cast before the shift by 24 so the result stays unsigned. at + 3 must lie inside
// b, because operator[] does not check bounds.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Wraps clsIDib::Create in a shared pointer. The depth and the background colour are passed
// through unchanged, and the background defaults to gdi::kNoColor.
IdibPtr Imagen(std::int32_t w, std::int32_t h, bool alpha, std::int32_t bits, gdi::ColorRef back = gdi::kNoColor) {
    auto d = std::make_shared<clsIDib>();
    d->Create(w, h, alpha, false, bits, back, 0);
    return d;
}

// A pattern of colours the depth can hold: black and white, the grey steps of the
// 4- and 8-bit tables, any colour at 24 and 32 bits.
gdi::ColorRef Patron(int bits, int x, int y) {
    // At 4 bits the index 0..15 is multiplied by 17, so 15 maps to 255. For example, x = 1, y = 1
    // gives (3 + 5) % 16 = 8, which is grey 136. At 1 bit, x = 1, y = 1 gives 3 % 3 = 0, which is
    // white. Every other depth, 24 and 32 included, takes the default branch, where x = 7 gives
    // red 280 % 256 = 24.
    switch (bits) {
    case 1: return ((x + 2 * y) % 3 == 0) ? 0xFFFFFF : 0;
    case 4: {
        const int g = ((x * 3 + y * 5) % 16) * 17;
        return gdi::Rgb(g, g, g);
    }
    case 8: {
        const int g = (x * 37 + y * 11) % 256;
        return gdi::Rgb(g, g, g);
    }
    default: return gdi::Rgb((x * 40) % 256, (y * 60) % 256, (x * y * 7) % 256);
    }
}

// Sets every pixel through the image's device context. A 32-bit image asks for the 24-bit pattern,
// which is the same default branch of Patron.
void Pintar_Patron(clsIDib& d) {
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) gdi::SetPixel(d.hdc(), x, y, Patron(d.Bits() == 32 ? 24 : d.Bits(), x, y));
}

// ---- palettes ----

TEST(Paletas, FixedColourSets) {
    // The halftone table holds 256 entries, numbered from 1. The expected values trace a cube of
    // five levels per channel: red changes fastest (entry 2 is red 64, entry 5 is red 255), green
    // steps every 5 entries (entry 6), and blue every 25 (entry 26). Entry 125 is the white
    // corner, and entry 126 is black again after the cube.
    clsPalette p;
    p.CreateHalfTone();
    EXPECT_EQ(p.count(), 256);
    struct E {
        int n, r, g, b;
    };
    for (const E& e : {E{1, 0, 0, 0}, E{2, 64, 0, 0}, E{5, 255, 0, 0}, E{6, 0, 64, 0}, E{125, 255, 255, 255},
                       E{126, 0, 0, 0}, E{26, 0, 0, 64}}) {
        EXPECT_EQ(p.Red(e.n), e.r) << e.n;
        EXPECT_EQ(p.Green(e.n), e.g) << e.n;
        EXPECT_EQ(p.Blue(e.n), e.b) << e.n;
    }
    // The 16-colour set, also numbered from 1: entry 2 is red 128, entry 8 is red 192 and entry 16
    // has blue 255.
    p.Create16Colour();
    EXPECT_EQ(p.count(), 16);
    EXPECT_EQ(p.Red(2), 128);
    EXPECT_EQ(p.Blue(2), 0);
    EXPECT_EQ(p.Red(8), 192);
    EXPECT_EQ(p.Blue(16), 255);
    p.CreateMono();
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.Green(2), 255);
    // The mono set has only entries 1 and 2, so entry 3 must raise subscript out of range. FAIL()
    // is reached only if nothing is thrown.
    try {
        p.Red(3);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kSubscriptOutOfRange);
    }
}

TEST(Paletas, CopyIntoAColourTableLeavesTheRest) {
    clsPalette p;
    // The table is filled with 0xEE so that any byte the copy leaves alone can be seen.
    std::vector<std::uint8_t> tabla(1024, 0xEE);
    p.CopytoPtrRGBQuad(tabla.data());  // no colour set yet: nothing
    EXPECT_EQ(tabla[0], 0xEE);
    p.CreateMono();
    // Mono writes exactly two 4-byte entries, black and then white, each with a zero fourth byte.
    // The third entry keeps its 0xEE bytes.
    p.CopytoPtrRGBQuad(tabla.data());
    EXPECT_EQ((std::vector<std::uint8_t>(tabla.begin(), tabla.begin() + 12)),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    p.CreateGrayScale();
    p.CopytoPtrRGBQuad(tabla.data());
    // Only byte 1 of each 4-byte entry is checked. Entry i holds the value i, so the grey scale
    // runs from 0 to 255 in steps of one.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(tabla[4 * i + 1], i);
}

// Checks that with Persistent set, a palette handle stays valid after the clsPalette that made it
// is destroyed.
TEST(Paletas, PersistentHandlesOutliveTheObject) {
    HPalette guardada;
    {
        clsPalette p;
        p.CreatehPalette();
        // CreatehPalette before any colour set exists yields no handle.
        EXPECT_FALSE(p.hPal());  // no colour set: no handle
        p.Persistent = true;
        p.CreateMono();
        p.CreatehPalette();
        guardada = p.hPal();
        // A second CreatehPalette gives a new handle, and the first one, kept in guardada, is
        // still checked after the scope ends.
        p.CreatehPalette();
        EXPECT_NE(p.hPal(), guardada);
    }
    ASSERT_TRUE(guardada);
    // The surviving handle still holds the two mono entries.
    EXPECT_EQ(guardada->entries.size(), 2u);
}

// ---- bitmap files ----

class Archivos : public ::testing::Test {
protected:
    // Gives each test a fresh folder named by the test and the process id. Leftovers are removed
    // first, and the data root is pointed at the folder after the old root is saved.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 (std::string("gdi_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
        m_anterior = os::DataRoot();
        os::SetDataRoot(m_raiz);
    }
    // Restores the saved data root. The removal passes an error_code, so a folder that cannot be
    // deleted does not throw from TearDown.
    void TearDown() override {
        os::SetDataRoot(m_anterior);
        std::error_code ec;
        std::filesystem::remove_all(m_raiz, ec);
    }
    // Builds a path to a file name inside this test's folder.
    std::string R(const std::string& n) const { return (m_raiz / n).string(); }
    std::filesystem::path m_raiz, m_anterior;
};

// One case of the header check: codigo selects the depth (0, 1, 2 and 3 for 1, 4, 8 and 24 bits),
// w and h are the size, and the last three fields are the expected pixel offset, image byte count
// and file byte count.
struct Tamano {
    std::int32_t codigo, w, h;
    std::uint32_t offset, imagen, archivo;
};

class BmpTamanos : public Archivos, public ::testing::WithParamInterface<Tamano> {};

TEST_P(BmpTamanos, HeaderRecordAndPaddedRows) {
    const Tamano& t = GetParam();
    auto img = Imagen(t.w, t.h, false, 24, 0xFFFFFF);
    std::vector<std::uint8_t> mem;
    std::int32_t n = 0;
    // An empty path with an output vector writes the file into memory, and n receives its length.
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, nullptr, t.codigo, true, &mem, &n));
    ASSERT_EQ(static_cast<std::uint32_t>(n), t.archivo);
    ASSERT_EQ(mem.size(), t.archivo);
    EXPECT_EQ(mem[0], 'B');
    EXPECT_EQ(mem[1], 'M');
    EXPECT_EQ(U32(mem, 2), t.archivo);
    EXPECT_EQ(U32(mem, 10), t.offset);
    // Offset 14 + 20 is the image-size field, which lies 20 bytes into the 40-byte record that
    // follows the 14-byte file header.
    EXPECT_EQ(U32(mem, 14 + 20), t.imagen);
    // The file form writes the same bytes.
    ASSERT_TRUE(Grabar_Idib_BMP(R("a.bmp"), *img, nullptr, t.codigo, true));
    std::vector<std::uint8_t> archivo;
    ASSERT_TRUE(gdi::ReadFileBytes(R("a.bmp"), archivo));
    EXPECT_EQ(archivo, mem);
}

// Offsets are 14 + 40 plus the colour table: 2, 16 and 256 four-byte entries give 62, 118 and
// 1078. At 24 bits one empty entry gives 58. Image bytes are the padded row times the height: 16 ×
// 10 = 160, 4, 8 × 3 = 24 and 12 × 2 = 24. The file size is the offset plus the image bytes.
INSTANTIATE_TEST_SUITE_P(Profundidades, BmpTamanos,
                         ::testing::Values(Tamano{0, 100, 10, 62, 160, 222},  // rows of 13 bytes padded to 16
                                           Tamano{1, 6, 1, 118, 4, 122},      // 3 bytes padded to 4
                                           Tamano{2, 5, 3, 1078, 24, 1102},   // 5 bytes padded to 8
                                           Tamano{3, 3, 2, 58, 24, 82}));     // 9 bytes padded to 12

TEST_F(Archivos, TwentyFourBitFileHasAnEmptyColourEntryBeforeThePixels) {
    // Bytes 54 to 57 form the single zero entry. The pixels follow at 58, each written as blue,
    // green, red, so the ColorRef 0x0000FF becomes 0, 0, 255. Only the first 12-byte row is
    // compared: three pixels and three padding zeros.
    auto img = Imagen(3, 2, false, 24, 0x0000FF);
    std::vector<std::uint8_t> mem;
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, nullptr, 3, true, &mem));
    EXPECT_EQ(U32(mem, 54), 0u);
    EXPECT_EQ((std::vector<std::uint8_t>(mem.begin() + 58, mem.begin() + 70)),
              (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));
}

TEST_F(Archivos, EightBitSectionWithASixteenColourPaletteLeavesTheRestOfTheTableZero) {
    clsPalette p;
    p.Create16Colour();
    std::vector<std::uint8_t> info;
    // The record is the 40-byte header plus 256 four-byte entries, which is 1064 bytes. A
    // 16-colour palette fills only the first 16 entries and every later byte stays zero.
    auto s = Crear_DIB_8Bits(info, 4, 4, &p);
    ASSERT_TRUE(s);
    ASSERT_EQ(info.size(), 1064u);
    EXPECT_EQ(info[40 + 4 * 15 + 0], 255);  // entry 15 white
    for (std::size_t i = 40 + 4 * 16; i < info.size(); ++i) ASSERT_EQ(info[i], 0) << i;
    info.clear();
    // With no palette the halftone cube is used. Entry 1 here counts from 0, so its byte 2 carries
    // red 64, the value of halftone entry 2 above.
    ASSERT_TRUE(Crear_DIB_8Bits(info, 4, 4, nullptr));  // the halftone cube
    EXPECT_EQ(info[40 + 4 * 1 + 2], 64);                 // entry 1: red 64
}

TEST_F(Archivos, WritersCheckTheirRecordAndFailedWritesAreSeen) {
    std::vector<std::uint8_t> info;
    // A record made for 1 bit is refused by the 4-bit writer with a VbError but accepted by the
    // 1-bit writer.
    auto s = Crear_DIB_1Bit(info, 8, 1);
    EXPECT_THROW(Grabar_BMP_4Bits(info, *s, R("x.bmp")), vb::VbError);
    std::vector<std::uint8_t> mem;
    EXPECT_TRUE(Grabar_BMP_1Bit(info, *s, "", &mem));
    // Escritura_Fallida reports a failure when the first argument is false or when the two counts
    // differ. Only true with equal counts counts as success.
    EXPECT_TRUE(Escritura_Fallida(false, 4, 4));
    EXPECT_TRUE(Escritura_Fallida(true, 4, 3));
    EXPECT_FALSE(Escritura_Fallida(true, 4, 4));
    // Error number 0 gives an empty text, while ENOENT gives a message.
    EXPECT_EQ(Texto_Error_Sistema(0), "");
    EXPECT_FALSE(Texto_Error_Sistema(ENOENT).empty());
}

TEST_F(Archivos, SavingReplacesAFileAndAMissingFolderIsErrorSeventeen) {
    auto grande = Imagen(40, 40, false, 24, 0);
    auto chica = Imagen(2, 2, false, 24, 0);
    ASSERT_TRUE(Grabar_Idib_BMP(R("b.bmp"), *grande, nullptr, 3, true));
    ASSERT_TRUE(Grabar_Idib_BMP(R("b.bmp"), *chica, nullptr, 3, true));
    // The second save replaces the first rather than leaving the larger file. The size is 14, plus
    // 40 + 4 for the header and the empty entry, plus two rows of 6 bytes padded to 8, which is
    // 16.
    EXPECT_EQ(std::filesystem::file_size(R("b.bmp")), 14u + 44u + 16u);
    // A missing folder raises error 17. Its description equals the system text for ENOENT, and its
    // source contains ".cDIBSection256".
    try {
        Grabar_Idib_BMP(R("no/such/folder/c.bmp"), *chica, nullptr, 3, true);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 17);
        EXPECT_EQ(e.Description(), Texto_Error_Sistema(ENOENT));
        EXPECT_NE(e.Source().find(".cDIBSection256"), std::string::npos);
    }
}

struct Ida {
    std::int32_t bits, w, h;
};

class BmpIdaYVuelta : public Archivos, public ::testing::WithParamInterface<Ida> {};

// Drawn at a depth, written as that depth's bitmap file, read back by the picture
// reader: the same colours at the same places, whatever the row padding.
TEST_P(BmpIdaYVuelta, ColoursSurviveAtOddWidths) {
    const Ida& c = GetParam();
    // A true-colour picture holding only colours of the file's table: black and white,
    // the sixteen standard colours, the greys of the palette given, any colour.
    static const gdi::ColorRef k16[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // The 4-bit case draws from the 16 standard colours of the file's table. The other depths use
    // Patron, which at 1 bit is black and white only, and at 8 bits is greys found in the grey
    // palette.
    auto color = [&](int x, int y) { return c.bits == 4 ? k16[(x * 3 + y * 5) % 16] : Patron(c.bits, x, y); };
    auto img = Imagen(c.w, c.h, false, 24);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) gdi::SetPixel(img->hdc(), x, y, color(x, y));
    // Maps the depth to the writer's code: 0 for 1 bit, 1 for 4, 2 for 8 and 3 for 24.
    const std::int32_t codigo = c.bits == 1 ? 0 : c.bits == 4 ? 1 : c.bits == 8 ? 2 : 3;
    clsPalette gris;
    gris.CreateGrayScale();
    std::vector<std::uint8_t> mem;
    // The grey palette is passed only at 8 bits. The 1- and 4-bit writers get nullptr.
    ASSERT_TRUE(Grabar_Idib_BMP("", *img, c.bits == 8 ? &gris : nullptr, codigo, true, &mem));
    // The memory file is decoded by the general picture reader, not by a reader of the writer's
    // own form.
    auto back = gdi::DecodeImage(mem);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), c.w);
    ASSERT_EQ(back->Height(), c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) ASSERT_EQ(gdi::ColorOf(back->At(x, y)), color(x, y)) << x << "," << y;
}

// Widths such as 13, 33, 7, 9, 5 and 259 leave a partial byte or padding at the end of each row.
// Width 1 gives a row that is mostly padding.
INSTANTIATE_TEST_SUITE_P(Anchos, BmpIdaYVuelta,
                         ::testing::Values(Ida{1, 1, 3}, Ida{1, 13, 5}, Ida{1, 33, 2}, Ida{4, 1, 2}, Ida{4, 7, 3},
                                           Ida{4, 9, 4}, Ida{8, 1, 1}, Ida{8, 5, 3}, Ida{8, 259, 2}, Ida{24, 1, 1},
                                           Ida{24, 3, 2}, Ida{24, 7, 5}));

// ---- the image-bytes form and the raw form ----

class BytesIdaYVuelta : public ::testing::TestWithParam<Ida> {};

TEST_P(BytesIdaYVuelta, PaddedRowsComeBackUnsheared) {
    const Ida& c = GetParam();
    // Depth 32 is built as a 24-bit image with the alpha flag set. The check on Bits() then
    // compares whatever depth that image reports.
    const bool alpha = c.bits == 32;
    auto img = Imagen(c.w, c.h, alpha, alpha ? 24 : c.bits);
    Pintar_Patron(*img);
    std::vector<std::uint8_t> bytes;
    // With false the form carries its header, so the reader rebuilds an image of the right size
    // and depth from nothing.
    Idib_A_Bytes(*img, bytes, false);
    IdibPtr back;
    Bytes_A_Idib(back, bytes, false);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), c.w);
    ASSERT_EQ(back->Height(), c.h);
    ASSERT_EQ(back->Bits(), img->Bits());
    // Matching CRCs and matching pixels together show that the padded rows were not shifted
    // against each other.
    EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            ASSERT_EQ(gdi::GetPixel(back->hdc(), x, y), gdi::GetPixel(img->hdc(), x, y)) << x << "," << y;
    // The bare pixel bytes into an image of the same shape.
    std::vector<std::uint8_t> bare;
    // With true only the pixel rows are written, each at its padded length, so the size is
    // BytesPerScanLine × height with no header.
    Idib_A_Bytes(*img, bare, true);
    EXPECT_EQ(bare.size(), static_cast<std::size_t>(img->BytesPerScanLine()) * static_cast<std::size_t>(c.h));
    auto otra = Imagen(c.w, c.h, alpha, alpha ? 24 : c.bits);
    // The bare form has no size, so it is read into an image already made with the same shape.
    Bytes_A_Idib(otra, bare, true);
    EXPECT_EQ(otra->CRC32bit(), img->CRC32bit());
}

INSTANTIATE_TEST_SUITE_P(Anchos, BytesIdaYVuelta,
                         ::testing::Values(Ida{1, 13, 3}, Ida{4, 7, 3}, Ida{8, 5, 3}, Ida{8, 6, 2}, Ida{24, 3, 3},
                                           Ida{24, 5, 2}, Ida{32, 3, 2}));

TEST(Crudo, WidthHeightThenRowsAsTheyLie) {
    for (const bool alpha : {false, true}) {
        auto img = Imagen(5, 3, alpha, 24);
        Pintar_Patron(*img);
        std::vector<std::uint8_t> bytes;
        Idib_A_Bytes_Crudos(*img, bytes);
        // The raw form is 8 bytes of width and height, followed by every row at its padded length:
        // 16 bytes for 5 pixels at 24 bits, or 20 bytes at 32 bits.
        ASSERT_EQ(bytes.size(), 8u + static_cast<std::size_t>(Bytes_Por_Linea(alpha ? 32 : 24, 5)) * 3u);
        EXPECT_EQ(U32(bytes, 0), 5u);
        EXPECT_EQ(U32(bytes, 4), 3u);
        IdibPtr back;
        Bytes_Crudos_A_Idib(back, bytes);
        ASSERT_TRUE(back);
        // Whether the image had alpha is recovered from the raw form.
        EXPECT_EQ(back->AlphaChannel(), alpha);
        EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    }
    // 5 × 3 = 15 bytes round up to 16, and 5 × 4 = 20 needs no padding. At 8 bits the function
    // returns 0.
    EXPECT_EQ(Bytes_Por_Linea(24, 5), 16);
    EXPECT_EQ(Bytes_Por_Linea(32, 5), 20);
    EXPECT_EQ(Bytes_Por_Linea(8, 5), 0);
}

TEST(Crudo, ShortOrMisshapenBytesGiveNoPicture) {
    auto img = Imagen(4, 4, false, 24);
    std::vector<std::uint8_t> bytes;
    Idib_A_Bytes_Crudos(*img, bytes);
    // Cuts at 0 bytes, inside the 8-byte size header (7), just past it (10), and one byte short of
    // the full form. None of them may throw, and each must leave no picture or one of width 0.
    for (std::size_t corte : {std::size_t{0}, std::size_t{7}, std::size_t{10}, bytes.size() - 1}) {
        std::vector<std::uint8_t> corto(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(corte));
        IdibPtr back;
        EXPECT_NO_THROW(Bytes_Crudos_A_Idib(back, corto));
        EXPECT_TRUE(!back || back->Width() == 0) << corte;
    }
}

TEST(BytesImagen, SizesOfTheFormAndWhatIsRefused) {
    std::vector<std::uint8_t> b;
    Idib_A_Bytes(*Imagen(3, 2, false, 24), b, false);
    // For a 3 × 2 picture at 24 bits the form is a 44-byte part and a 66-byte part, then the pixel
    // rows: 9 bytes padded to 12, times 2 rows, which is 24.
    EXPECT_EQ(b.size(), 44u + 66u + 24u);
    // Palette images carry whole padded rows (10 pixels: 12 bytes a row), so that they
    // read back unsheared.
    Idib_A_Bytes(*Imagen(10, 10, false, 8), b, false);
    // The 8-bit form adds the 1064-byte header and table, and rows of 10 pixels padded to 12
    // bytes, which is 120. The value at offset 48 is 1 for this form.
    EXPECT_EQ(b.size(), 44u + 66u + 1064u + 120u);
    EXPECT_EQ(U32(b, 48), 1u);
    Idib_A_Bytes(*Imagen(3, 2, false, 24), b, true);
    // With true only the pixel rows remain: 24 and 120 bytes.
    EXPECT_EQ(b.size(), 24u);
    Idib_A_Bytes(*Imagen(10, 10, false, 8), b, true);
    EXPECT_EQ(b.size(), 120u);

    auto original = Imagen(4, 4, true, 24, 0x102030);
    original->PreMultiplicarAlpha(false);
    Idib_A_Bytes(*original, b, false);
    IdibPtr back;
    Bytes_A_Idib(back, b, false);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->AlphaChannel());
    // Both the alpha flag and the premultiplied state come back from the form.
    EXPECT_TRUE(back->AlphaPremultiplicado());
    // A width of 6000 in the header, or a form of 110 bytes or fewer: unchanged.
    auto intacta = Imagen(2, 2, false, 24, 0x0000FF);
    auto ancho = b;
    // Patches the little-endian width at bytes 4 and 5 to 6000. The reader refuses the form and
    // leaves the target as it was.
    ancho[4] = 6000 & 0xFF;
    ancho[5] = 6000 >> 8;
    Bytes_A_Idib(intacta, ancho, false);
    EXPECT_EQ(intacta->Width(), 2);
    // 110 bytes is the two header parts with no pixels. This too is refused, and the red pixel of
    // the target survives.
    Bytes_A_Idib(intacta, std::vector<std::uint8_t>(b.begin(), b.begin() + 110), false);
    EXPECT_EQ(intacta->Width(), 2);
    EXPECT_EQ(gdi::GetPixel(intacta->hdc(), 1, 1), 0x0000FF);
}

TEST(BytesImagen, BitmapsKeepTheirAlphaOrTheirPixels) {
    auto b32 = gdi::Bitmap::Create(2, 1, 32);
    b32->Set(0, 0, 0x7F102030u);
    // MarkDirty follows the direct Set, before the bitmap is handed on.
    b32->MarkDirty();
    IdibPtr img;
    Bitmap_A_Idib(img, b32);
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->AlphaChannel());
    // A 32-bit bitmap becomes an alpha image, and its pixel value, alpha byte 0x7F included, is
    // unchanged.
    EXPECT_EQ(img->Pixels()->At(0, 0), 0x7F102030u);
    auto b24 = gdi::Bitmap::Create(2, 1, 24);
    {
        gdi::Dc dc(b24);
        gdi::SetPixel(dc, 1, 0, 0x445566);
    }
    Bitmap_A_Idib(img, b24);
    EXPECT_EQ(img->Bits(), 24);
    EXPECT_EQ(gdi::GetPixel(img->hdc(), 1, 0), 0x445566);
}

// An icon file of entries, each a 32-bit picture whose rows are all one colour.
std::vector<std::uint8_t> Icono(const std::vector<std::pair<int, gdi::Pixel>>& entradas) {
    // Directory header: two reserved zero bytes, type 1, then the entry count in one byte, so at
    // most 255 entries fit.
    std::vector<std::uint8_t> f = {0, 0, 1, 0, static_cast<std::uint8_t>(entradas.size()), 0};
    std::vector<std::vector<std::uint8_t>> datos;
    for (auto [lado, color] : entradas) {
        std::vector<std::uint8_t> d(40, 0);
        auto put = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        // Each picture's 40-byte record: record size, width, twice the height for the colour rows
        // plus the mask rows, 1 plane at byte 12 and 32 bits at byte 14.
        put(0, 40);
        put(4, static_cast<std::uint32_t>(lado));
        put(8, static_cast<std::uint32_t>(2 * lado));  // colour rows and mask rows
        d[12] = 1;
        d[14] = 32;
        // lado × lado pixels, each written as the colour's four bytes, low byte first.
        for (int i = 0; i < lado * lado; ++i)
            for (int k = 0; k < 4; ++k) d.push_back(static_cast<std::uint8_t>(color >> (8 * k)));
        // Mask rows of 1 bit per pixel, padded to 4 bytes. For 16 this is 4 × 16 = 64 bytes, and
        // for 256 it is 32 × 256 = 8192 bytes.
        d.insert(d.end(), static_cast<std::size_t>(((lado + 31) / 32) * 4 * lado), 0);  // mask
        datos.push_back(d);
    }
    // The picture data begins after the 6-byte header and one 16-byte directory entry per picture.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entradas.size());
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        const int lado = entradas[i].first;
        // Directory entry: a width and height byte, with 0 standing for 256, then a zero colour
        // count and a zero reserved byte, then 1 plane and 32 bits. The data size goes at byte 8
        // and the data offset at byte 12.
        std::uint8_t e[16] = {static_cast<std::uint8_t>(lado == 256 ? 0 : lado), static_cast<std::uint8_t>(lado == 256 ? 0 : lado), 0, 0, 1, 0, 32, 0};
        const auto n = static_cast<std::uint32_t>(datos[i].size());
        for (int k = 0; k < 4; ++k) {
            e[8 + k] = static_cast<std::uint8_t>(n >> (8 * k));
            e[12 + k] = static_cast<std::uint8_t>(offset >> (8 * k));
        }
        f.insert(f.end(), e, e + 16);
        offset += n;
    }
    for (const auto& d : datos) f.insert(f.end(), d.begin(), d.end());
    return f;
}

TEST_F(Archivos, IconsByNumber) {
    gdi::WriteFileBytes(R("tres.ico"), Icono({{16, 0xFF0000FFu}, {8, 0xFF00FF00u}, {256, 0xFFFF0000u}}));
    IdibPtr img;
    // Pictures are chosen by number starting at 1. Only the low 24 bits of the pixel are compared,
    // so the alpha byte plays no part.
    EXPECT_TRUE(Leer_Icono_En_Idib(img, R("tres.ico"), 1));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Width(), 16);
    EXPECT_EQ(img->Pixels()->At(3, 3) & 0xFFFFFF, 0x0000FFu);
    IdibPtr segunda;
    Leer_Icono_En_Idib(segunda, R("tres.ico"), 2);
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->Width(), 8);
    IdibPtr grande;
    Leer_Icono_En_Idib(grande, R("tres.ico"), 3);
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->Width(), 256);  // a width byte of 0
    IdibPtr ninguna;
    // Number 4 of a three-picture file, and a file that is not an icon at all, both return true
    // with no picture.
    EXPECT_TRUE(Leer_Icono_En_Idib(ninguna, R("tres.ico"), 4));
    EXPECT_FALSE(ninguna);
    gdi::WriteFileBytes(R("no.ico"), {'B', 'M', 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(Leer_Icono_En_Idib(ninguna, R("no.ico"), 1));
    EXPECT_FALSE(ninguna);
    // A directory entry pointing past the end of the file is not read.
    auto corto = Icono({{16, 0xFF0000FFu}});
    // The single entry claims 40 + 16 × 16 × 4 + 64 = 1128 bytes. Removing 100 bytes leaves the
    // entry reaching past the end, and the read returns false.
    corto.resize(corto.size() - 100);
    gdi::WriteFileBytes(R("corto.ico"), corto);
    EXPECT_FALSE(Leer_Icono_En_Idib(ninguna, R("corto.ico"), 1));
}

TEST_F(Archivos, SavingAnImageAtADepthOrRaw) {
    auto img = Imagen(6, 3, false, 24);
    Pintar_Patron(*img);
    Grabar_Idib_Archivo(img, R("x24.bmp"), false, 24);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(gdi::ReadFileBytes(R("x24.bmp"), bytes));
    // Byte 28 is the bit count, 14 bytes into the 40-byte record that follows the 14-byte file
    // header.
    EXPECT_EQ(bytes[28], 24);
    auto ocho = Imagen(6, 3, false, 24, 0x3366CC);
    Grabar_Idib_Archivo(ocho, R("x8.bmp"), false, 8);
    ASSERT_TRUE(gdi::ReadFileBytes(R("x8.bmp"), bytes));
    // Saving at 8 bits maps the picture itself onto the halftone colours, so each channel ends at
    // one of the cube's five levels.
    EXPECT_EQ(bytes[28], 8);
    // The image now shows the halftone colour GDI mapped it to.
    const gdi::ColorRef c = gdi::GetPixel(ocho->hdc(), 2, 2);
    for (int canal : {gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c)})
        EXPECT_TRUE(canal == 0 || canal == 64 || canal == 128 || canal == 192 || canal == 255) << canal;
    auto alfa = Imagen(5, 1, true, 24);
    Grabar_Idib_Archivo(alfa, R("x.raw"), true, 32);
    ASSERT_TRUE(gdi::ReadFileBytes(R("x.raw"), bytes));
    // The raw form of a 5 × 1 alpha picture is 8 bytes of size plus one row of 5 × 4 = 20 bytes.
    EXPECT_EQ(bytes.size(), 8u + 20u);
    IdibPtr back;
    std::uint32_t crc = 0;
    Crc_Imagen_Idib(back, R("x.raw"), true, crc, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_TRUE(back->AlphaChannel());
    // The CRC handed back equals zlib's crc32 over every byte of the file, size header included.
    EXPECT_EQ(crc, crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// A picture kept in a Long Binary field of a real database file, read back after the
// file is closed and opened again.
TEST_F(Archivos, RawFormTravelsThroughADatabaseField) {
    jet::DBEngine motor;
    const std::string ruta = R("imagenes.mdb");
    {
        auto db = motor.CreateDatabase(ruta);
        db->Execute("CREATE TABLE Iconos (Id LONG, Imagen LONGBINARY)");
        auto rs = db->OpenRecordset("Iconos", jet::RecordsetType::Dynaset);
        auto img = Imagen(5, 3, true, 24);
        Pintar_Patron(*img);
        rs->AddNew();
        // Row 1 gets a picture. Row 2, added next, sets only Id, so its Imagen field stays Null.
        rs->Fields("Id")->Value(vb::Variant(std::int32_t{1}));
        Grabar_Idib_En_Campo(img, *rs->Fields("Imagen"));
        rs->Update();
        rs->AddNew();
        rs->Fields("Id")->Value(vb::Variant(std::int32_t{2}));
        rs->Update();
        rs->Close();
        db->Close();
    }
    // Reopening reads the field from the file, not from anything held in memory. ORDER BY Id puts
    // row 1 first.
    auto db = motor.OpenDatabase(ruta);
    auto rs = db->OpenRecordset("SELECT Imagen FROM Iconos ORDER BY Id", jet::RecordsetType::Snapshot);
    IdibPtr back;
    Leer_Idib_De_Campo(back, *rs->Fields("Imagen"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_TRUE(back->AlphaChannel());
    // The written picture went out of scope, so an identical one is painted again to compare CRCs.
    auto img = Imagen(5, 3, true, 24);
    Pintar_Patron(*img);
    EXPECT_EQ(back->CRC32bit(), img->CRC32bit());
    rs->MoveNext();
    IdibPtr vacia;
    Leer_Idib_De_Campo(vacia, *rs->Fields("Imagen"));  // a Null field: made, left empty
    ASSERT_TRUE(vacia);
    EXPECT_EQ(vacia->Width(), 0);
    rs->Close();
    db->Close();
}

}  // namespace
}  // namespace ui::graphics
