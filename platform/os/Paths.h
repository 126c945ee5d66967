#pragma once
// Paths: native with '/'. Every function accepts '\' in its input, because the
// settings and data the program reads were written with Windows paths.
//
// The fixed Windows roots that the program knows ("C:\FEROLT", "c:\tlrtmp", any
// drive letter) map under one data root: $TILLORA_HOME, or ~/.local/share/tillora.
// "C:\FEROLT\rovor.ini" becomes <root>/FEROLT/rovor.ini.
#include <filesystem>
#include <string>
#include <string_view>

namespace os {

// The data root. Read from $TILLORA_HOME on first use (then cached); tests can set it.
std::filesystem::path DataRoot();
void SetDataRoot(const std::filesystem::path& root);

// '\' to '/', repeated separators folded (a leading "//" of a UNC name is kept).
std::string NormalizeSlashes(std::string_view path);

// A path as the program wrote it, as a native path: drive roots ("C:\x") and paths
// from the root of the current drive ("\x") map under the data root, '\' becomes '/',
// a relative path stays relative, a native absolute path ("/tmp/x") stays as it is.
// Under the data root ".." never climbs above it ("C:\..\x" is <root>/x, as on Windows).
std::filesystem::path MapPath(std::string_view path);

// The existing file or folder the path names, matching each component without regard
// to case when the exact name does not exist ("TPV.Mdb" finds "tpv.mdb"; with several
// candidates the first in name order). Components from the first one that does not exist
// on are kept as given, so that a create lands in the existing folder with the name given.
std::filesystem::path ResolveExisting(std::string_view path);
std::filesystem::path ResolveExisting(const std::filesystem::path& path);

}  // namespace os
