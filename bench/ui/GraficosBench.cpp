// Speed of the painters a touch screen leans on: a key face with its text, the same
// key drawn from a cached face, a full-screen gradient background, and resampling a
// large picture down to a thumbnail.
#include <benchmark/benchmark.h>

#include "platform/gdi/Draw.h"
#include "ui/graphics/cDIBSection.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/modTiposGraficos.h"

namespace {

using namespace ui::graphics;
using namespace ui::graphics::modTiposGraficos;

// A 120x80 key with fixed colours, style 2, the given geometry and a text to be fitted to the
// cell; every benchmark here draws this same key.
clsICeldaXY Tecla(std::int32_t geometria) {
    clsICeldaXY c;
    c.Width(120);
    c.Height(80);
    c.Color = 0xD08040;
    c.ColorCortesia = 0xFFFFFF;
    c.Estilo = 2;
    c.EstiloGeometria = geometria;
    c.Text = "CAFÉ CON LECHE";
    c.FontFit = true;
    return c;
}

void BM_CaraTeclaConTexto(benchmark::State& state) {
    Inicializar_Estilos_GDI();
    gGDI_Version = static_cast<std::int32_t>(state.range(0));
    // Argument 1 draws with geometry 1; arguments 2 and 3 with geometry 0.
    const std::int32_t geometria = gGDI_Version == 1 ? 1 : 0;
    gdi::StdFont f;
    f.Size = 14;
    // Each pass builds the cell, paints a new background face and then the text onto it, so both
    // painters are timed together.
    for (auto _ : state) {
        auto c = Tecla(geometria);
        auto cara = Pintar_Fondo_Celda(0, c);
        Rect out{};
        Pintar_Texto_Celda(cara->hdc(), c, out, &f, gdi::kNoColor, 0);
        // Keeps the pixel pointer in use so the painting cannot be optimised away.
        benchmark::DoNotOptimize(cara->CurrDibSectionPTR());
    }
}
BENCHMARK(BM_CaraTeclaConTexto)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Once its face is cached, a key is one block transfer onto the screen.
void BM_TeclaCacheada(benchmark::State& state) {
    Inicializar_Estilos_GDI();
    auto c = Tecla(0);
    auto cara = Pintar_Fondo_Celda(0, c);
    // A 24-bit 1920x1080 off-screen bitmap as the blit target.
    gdi::Dc pantalla(gdi::Bitmap::Create(1920, 1080, 24));
    int x = 0;
    for (auto _ : state) {
        gdi::BitBlt(pantalla, x, 500, 120, 80, cara->hdc(), 0, 0, gdi::SRCCOPY);
        // Steps one key width and wraps before 1800, so every blit stays inside the 1920-pixel
        // row: 0, 120, …, 1680, then 0.
        x = (x + 120) % 1800;
    }
}
BENCHMARK(BM_TeclaCacheada)->Unit(benchmark::kMicrosecond);

void BM_FondoDegradado1920x1080(benchmark::State& state) {
    Inicializar_Estilos_GDI();
    gGDI_Version = 2;
    std::vector<ColorRef> tabla;
    // A ten-step gradient between the two colours, built once outside the timed loop.
    Tabla_Degradado(10, tabla, 0xF0E0D0, 0x804020);
    gdi::Dc pantalla(gdi::Bitmap::Create(1920, 1080, 24));
    for (auto _ : state) {
        // Declared inside the loop so every pass starts from the same values.
        std::int32_t geometria = 0, degrades = 10;
        Pintar_Boton_Estilo(2, pantalla, {0, 0, 1920, 1080}, tabla, true, 0, 0, 0xFFFFFF, geometria, degrades, false,
                            false, false);
        benchmark::DoNotOptimize(pantalla.Surface());
    }
}
BENCHMARK(BM_FondoDegradado1920x1080)->Unit(benchmark::kMillisecond);

// A 2000x2000 opaque picture whose colour channels vary with x, with y and with x xor y, so the
// resampler never sees a flat area.
IdibPtr Grande(bool alpha) {
    auto d = std::make_shared<clsIDib>();
    d->Create(2000, 2000, alpha, false, 24, gdi::kNoColor, 0);
    for (int y = 0; y < 2000; ++y) {
        gdi::Pixel* row = d->Pixels()->Row(y);
        for (int x = 0; x < 2000; ++x)
            row[x] = 0xFF000000u | (static_cast<gdi::Pixel>(x & 0xFF) << 16) | (static_cast<gdi::Pixel>(y & 0xFF) << 8) |
                     static_cast<gdi::Pixel>((x ^ y) & 0xFF);
    }
    // Pixels were written directly through the row pointers, so the surface is marked as changed.
    d->Pixels()->MarkDirty();
    return d;
}

void BM_Remuestreo2000a200(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    auto d = Grande(alpha);
    for (auto _ : state) {
        // Argument 1 times the alpha-aware resize, argument 0 the 24-bit one; both target size
        // 200.
        auto r = alpha ? clsIDibMod::Redimensionar_Idib_Alpha(*d, 200) : clsIDibMod::Redimensionar_Idib_24(*d, 200);
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_Remuestreo2000a200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RemuestreoBilineal2000a200(benchmark::State& state) {
    cDIBSection s;
    s.Create(2000, 2000);
    // Only the left half is filled with the colour, so the bilinear resample has to cross an edge.
    gdi::FillRect(s.hdc(), {0, 0, 1000, 2000}, 0x3060C0);
    for (auto _ : state) {
        auto r = s.Resample(200, 200);
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_RemuestreoBilineal2000a200)->Unit(benchmark::kMillisecond);

}  // namespace
