// The entry point and its cache: a statement text already seen with the same
// context is answered from memory.
#include <mutex>
#include <unordered_map>

#include "platform/jet/JetSql.h"
#include "platform/jet/sql/Parser.h"

namespace jet::sql {

namespace {

// Borrowed key: since KeyHash and KeyEqual both declare is_transparent, find takes a KeyView
// directly and a lookup copies no text.
struct KeyView {
    std::string_view text;
    const void* identity;
    std::uint64_t generation;
};

struct Key {
    std::string text;
    const void* identity;
    std::uint64_t generation;
};

struct KeyHash {
    using is_transparent = void;
    // Mixes text, identity and generation into one hash; the Key overload routes through this one,
    // so equal Keys and KeyViews hash alike.
    std::size_t operator()(const KeyView& k) const {
        std::size_t h = std::hash<std::string_view>{}(k.text);
        h ^= std::hash<const void*>{}(k.identity) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<std::uint64_t>{}(k.generation) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.identity, k.generation}); }
};

struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.identity, k.generation}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        KeyView x = View(a), y = View(b);
        return x.identity == y.identity && x.generation == y.generation && x.text == y.text;
    }
};

// Once this many entries are held, the next insertion clears the whole map instead of evicting one
// entry.
constexpr std::size_t kMaxEntries = 4096;

std::mutex g_mutex;
std::unordered_map<Key, Translation, KeyHash, KeyEqual>& Cache() {
    static auto* cache = new std::unordered_map<Key, Translation, KeyHash, KeyEqual>();
    return *cache;
}

// The key keeps only identity and generation, so without identity a context is cached only when
// stored_query, column_type, attach and first_column are all unset.
bool Cacheable(const TranslateContext& ctx) {
    if (ctx.identity) return true;
    return !ctx.stored_query && !ctx.column_type && !ctx.attach && !ctx.first_column;
}

}  // namespace

Translation Translate(std::string_view jet_sql, const TranslateContext& ctx) {
    const bool cacheable = Cacheable(ctx);
    const KeyView key{jet_sql, ctx.identity, ctx.generation};
    if (cacheable) {
        std::lock_guard lock(g_mutex);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // Parsing runs outside the lock; two threads may parse the same text, and the later emplace
    // leaves the first stored result in place.
    Parser parser(jet_sql, ctx);
    Translation t = parser.Run();
    // Crosstab results and those the parser marks uncacheable are never stored.
    if (cacheable && parser.Cacheable() && t.kind != StatementKind::Crosstab) {
        std::lock_guard lock(g_mutex);
        auto& cache = Cache();
        if (cache.size() >= kMaxEntries) cache.clear();
        cache.emplace(Key{std::string(jet_sql), ctx.identity, ctx.generation}, t);
    }
    return t;
}

void ClearTranslationCache() {
    std::lock_guard lock(g_mutex);
    Cache().clear();
}

void ForgetTranslations(const void* identity) {
    // Entries with a null identity can only be dropped by ClearTranslationCache.
    if (!identity) return;
    std::lock_guard lock(g_mutex);
    std::erase_if(Cache(), [identity](const auto& entry) { return entry.first.identity == identity; });
}

}  // namespace jet::sql
