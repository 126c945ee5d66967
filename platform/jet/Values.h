#pragma once
// Field values between what a caller sees and what the file stores.
//
// Stored forms (one per Jet type, so comparisons, ordering and date arithmetic work in
// the engine): Yes/No as -1/0; Byte/Integer/Long as integers; Currency, Single, Double
// and Date/Time as reals (a date is the OLE serial, 0 the empty date); Text, Memo and
// GUID ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}") as text; binary data as its bytes.
// What a field shows: Boolean, Byte, Integer, Long, Currency (rounded half-even to four
// decimals), Single, Double, OleDate, String; Null stays Null.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/jet/JetSql.h"
#include "platform/vb/Variant.h"

namespace jet {

// DAO's field attribute bits used by the layer.
namespace attr {
inline constexpr int kFixedField = 0x1;
inline constexpr int kVariableField = 0x2;
inline constexpr int kAutoIncrField = 0x10;
inline constexpr int kUpdatableField = 0x20;
inline constexpr int kSystemField = 0x2000;
}  // namespace attr

// DAO's TableDef attribute bits.
namespace table_attr {
inline constexpr std::int32_t kSystemObject = static_cast<std::int32_t>(0x80000002);
inline constexpr std::int32_t kHiddenObject = 0x1;
inline constexpr std::int32_t kAttachedTable = 0x40000000;
}  // namespace table_attr

// The size DAO gives a field when none is set.
int DefaultSize(JetType type);
bool IsTextType(JetType type);
bool IsKnownType(int code);
std::string TypeName(JetType type);

// The column declaration the catalogue writes for a Jet type ("INTEGER", "REAL",
// "TEXT COLLATE JETES", ...).
std::string StorageDeclaration(JetType type);

// A field value in stored form. Raises 3421 when the value cannot become the type and
// 3163 when a text is longer than size (size 0: no limit).
vb::Variant ToStored(JetType type, int size, const vb::Variant& value);
// A stored value as the field shows it.
vb::Variant FromStored(JetType type, const vb::Variant& stored);

struct StoredNumber {
    bool is_integer = true;
    std::int64_t integer = 0;
    double real = 0.0;
};
// The number a non-text, non-null Variant binds as (Boolean -1/0, Currency and dates as reals).
StoredNumber StoredNumberOf(const vb::Variant& value);

// A new GUID in its braced 38-character form, upper-case hex.
std::string NewGuidText();

// A field's DefaultValue text, understood: a constant in stored form, or one of the
// values the layer computes at insert time.
struct DefaultSpec {
    enum class Kind { None, Constant, Now, Date, Time, Guid };
    Kind kind = Kind::None;
    vb::Variant value;  // Constant: the stored value
};
DefaultSpec ParseDefault(JetType type, std::string_view text);
// The value of a default at this moment, in stored form.
vb::Variant EvaluateDefault(const DefaultSpec& spec);
// The SQL expression a trigger uses for a non-constant default.
std::string DefaultExpression(const DefaultSpec& spec);

}  // namespace jet
