#pragma once
// A pinned font configuration for tests that draw text: "Arial" is Liberation Sans,
// no hinting, grey antialiasing, and a font cache in a private folder. It must be in
// place before the first text is laid out, so each test binary installs it from a
// static initializer through this header.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tillora::test {

inline bool FijarFuentes() {
    const auto dir = std::filesystem::temp_directory_path() / ("tillora-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "cache");
    const auto conf = dir / "fonts.conf";
    std::ofstream(conf) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <cachedir>)" << (dir / "cache").string() << R"(</cachedir>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    // The folder is this process's own: it goes when the process ends.
    static const std::filesystem::path carpeta = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    });
    return true;
}

inline const bool kFuentesFijas = FijarFuentes();

}  // namespace tillora::test
