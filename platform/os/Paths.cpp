#include "platform/os/Paths.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/vb/Strings.h"

namespace os {

namespace fs = std::filesystem;

namespace {

std::mutex g_root_mutex;
fs::path g_root;

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return vb::StrComp(a, b, vb::CompareMethod::Text) == 0;
}

// Joins the components of a path that lives under the data root, dropping "." and
// resolving ".." without climbing above the root, as Windows does for "C:\..\x".
fs::path UnderRoot(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find('/', start);
        if (slash == std::string_view::npos) slash = rest.size();
        std::string part(rest.substr(start, slash - start));
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = slash + 1;
    }
    fs::path out = DataRoot();
    for (const auto& p : parts) out /= p;
    if (!parts.empty() && rest.back() == '/') out /= "";  // a folder written with its final separator keeps it
    return out;
}

}  // namespace

fs::path DataRoot() {
    std::lock_guard lock(g_root_mutex);
    if (g_root.empty()) {
        if (const char* home = std::getenv("TILLORA_HOME"); home && *home) {
            g_root = home;
        } else if (const char* user_home = std::getenv("HOME"); user_home && *user_home) {
            g_root = fs::path(user_home) / ".local/share/tillora";
        } else {
            g_root = fs::temp_directory_path() / "tillora";
        }
    }
    return g_root;
}

void SetDataRoot(const fs::path& root) {
    std::lock_guard lock(g_root_mutex);
    g_root = root;
}

std::string NormalizeSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i] == '\\' ? '/' : path[i];
        // Fold repeated separators, except the two that open a UNC name.
        if (c == '/' && !out.empty() && out.back() == '/' && out.size() > 1) continue;
        out.push_back(c);
    }
    return out;
}

fs::path MapPath(std::string_view path) {
    std::string p = NormalizeSlashes(path);
    // "C:" or "c:/...": a drive root of the original machine.
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
        return UnderRoot(std::string_view(p).substr(2));
    // "\tpv_e.lck": the root of the current drive, which is the data root too. A path
    // written with '/' is already native and stays as it is.
    if (!path.empty() && path[0] == '\\' && (path.size() == 1 || (path[1] != '\\' && path[1] != '/')))
        return UnderRoot(p);
    return fs::path(p);
}

fs::path ResolveExisting(std::string_view path) { return ResolveExisting(MapPath(path)); }

fs::path ResolveExisting(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    fs::path current = path.has_root_path() ? path.root_path() : fs::path(".");
    fs::path built = path.has_root_path() ? path.root_path() : fs::path();
    bool matching = true;
    for (const auto& part : path.relative_path()) {
        if (matching) {
            fs::path exact = current / part;
            if (fs::exists(exact, ec)) {
                current = exact;
                built /= part;
                continue;
            }
            // The first match in name order, so that the choice does not depend on the
            // order the folder happens to list its entries.
            std::string wanted = part.string();
            std::string best;
            for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (EqualsNoCase(name, wanted) && (best.empty() || name < best)) best = name;
            }
            if (!best.empty()) {
                current /= best;
                built /= best;
                continue;
            }
            matching = false;  // the rest does not exist: keep the names given
        }
        built /= part;
    }
    return built;
}

}  // namespace os
