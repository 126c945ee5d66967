#pragma once
// Declarations of the DAO-shaped object model, and the option numbers callers pass.
#include <memory>

namespace jet {

class DBEngine;
class Workspace;
class Database;
class TableDef;
class Field;
class Index;
class QueryDef;
class Parameter;
class Recordset;

using DatabaseRef = std::shared_ptr<Database>;
using TableDefRef = std::shared_ptr<TableDef>;
using FieldRef = std::shared_ptr<Field>;
using IndexRef = std::shared_ptr<Index>;
using QueryDefRef = std::shared_ptr<QueryDef>;
using RecordsetRef = std::shared_ptr<Recordset>;

// DAO's RecordsetTypeEnum numbers.
enum class RecordsetType { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

// DAO's EditModeEnum.
enum class EditMode { None = 0, InProgress = 1, Add = 2 };

// DAO's option bits for OpenRecordset and Execute.
namespace option {
inline constexpr int kDenyWrite = 0x1;
inline constexpr int kDenyRead = 0x2;
inline constexpr int kReadOnly = 0x4;
inline constexpr int kAppendOnly = 0x8;
inline constexpr int kInconsistent = 0x10;
inline constexpr int kConsistent = 0x20;
inline constexpr int kSqlPassThrough = 0x40;
inline constexpr int kFailOnError = 0x80;
inline constexpr int kForwardOnly = 0x100;
inline constexpr int kSeeChanges = 0x200;
}  // namespace option

// DBEngine.Idle flag.
inline constexpr int kRefreshCache = 8;

}  // namespace jet
