#include "platform/os/Paths.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace os {

namespace fs = std::filesystem;

namespace {

std::mutex g_root_mutex;
fs::path g_root;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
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
        if (c == '/' && !out.empty() && out.back() == '/' && out.size() > 1) continue;
        out.push_back(c);
    }
    return out;
}

fs::path MapPath(std::string_view path) {
    std::string p = NormalizeSlashes(path);
    // "C:" or "c:/..." : a drive root of the original machine.
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        std::string rest = p.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        return rest.empty() ? DataRoot() : DataRoot() / rest;
    }
    return fs::path(p);
}

fs::path ResolveExisting(std::string_view path) { return ResolveExisting(MapPath(path)); }

fs::path ResolveExisting(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    fs::path current = path.has_root_path() ? path.root_path() : fs::path(".");
    fs::path built = path.has_root_path() ? path.root_path() : fs::path();
    for (const auto& part : path.relative_path()) {
        fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            built /= part;
            continue;
        }
        bool found = false;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (EqualsNoCase(name, part.string())) {
                current = it->path();
                built /= name;
                found = true;
                break;
            }
        }
        if (!found) return path;
    }
    return built;
}

}  // namespace os
