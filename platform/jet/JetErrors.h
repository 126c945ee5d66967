#pragma once
// Jet's error numbers, by name. Callers branch on these numbers exactly as the
// original code branched on Err.Number, so they must never change.
namespace jet::err {

inline constexpr int kReservedError = 3000;
inline constexpr int kInvalidArgument = 3001;
inline constexpr int kCouldNotStartSession = 3002;
inline constexpr int kTooManyTransactions = 3003;
inline constexpr int kTableExclusivelyLocked = 3008;
inline constexpr int kTableExists = 3010;
inline constexpr int kDatabaseExists = 3204;
inline constexpr int kTableDoesNotExist = 3376;
inline constexpr int kCannotExecuteSelect = 3065;
inline constexpr int kObjectNotFound = 3011;            // object not found in the database
inline constexpr int kObjectExists = 3012;
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kCannotUpdateReadOnly = 3027;     // database or object is read-only
inline constexpr int kNotValidAccountOrPassword = 3029;
inline constexpr int kNotValidFileName = 3044;          // not a valid path
inline constexpr int kFileInUse = 3045;
inline constexpr int kCouldNotSave = 3046;
inline constexpr int kCouldNotLock = 3050;              // file already in use / could not lock
inline constexpr int kCouldNotOpenFile = 3051;
inline constexpr int kNotADatabase = 3049;              // cannot open: not a database / corrupted
inline constexpr int kOperationNotSupported = 3251;     // operation not supported for this type of object
inline constexpr int kCommitWithoutBegin = 3034;        // commit or rollback without BeginTrans
inline constexpr int kSystemResourceExceeded = 3035;
inline constexpr int kDiskOrNetworkError = 3043;
inline constexpr int kDataChanged = 3197;                // another user changed the row since it was read
inline constexpr int kUnknownFieldInInsert = 3127;
inline constexpr int kUpdateWithoutAddNewOrEdit = 3020;
inline constexpr int kInvalidBookmark = 3159;
inline constexpr int kFieldTooSmall = 3163;
inline constexpr int kCantUpdateField = 3164;           // field cannot be updated (autonumber, calculated)
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kInvalidOperation = 3219;
inline constexpr int kTypeMismatchInExpression = 3464;
inline constexpr int kDataTypeConversion = 3421;
inline constexpr int kTooFewParameters = 3061;
inline constexpr int kUnknownName = 3070;                 // a name that is no field nor expression
inline constexpr int kSyntaxErrorInExpression = 3075;
inline constexpr int kSyntaxErrorInFrom = 3131;
inline constexpr int kSyntaxErrorInInsert = 3134;
inline constexpr int kSyntaxErrorInUpdate = 3144;
inline constexpr int kInvalidSqlStatement = 3129;
inline constexpr int kSyntaxErrorInFieldDefinition = 3292;
inline constexpr int kNoSuchTableOrQuery = 3078;
inline constexpr int kFieldCannotBeNull = 3314;          // field is Required and has no value
inline constexpr int kZeroLengthNotAllowed = 3315;
inline constexpr int kCouldNotUpdateLocked = 3218;       // could not update; currently locked
inline constexpr int kLockedByOtherUser = 3260;
inline constexpr int kQueryTimeout = 3146;               // ODBC-call failed; used for busy time-outs on the server seam
inline constexpr int kItemNotFound = 3265;               // item not found in this collection
inline constexpr int kInvalidFieldDataType = 3259;
inline constexpr int kFieldExists = 3191;                // field defined more than once
inline constexpr int kIndexExists = 3284;
inline constexpr int kPrimaryKeyExists = 3283;           // primary key already exists
inline constexpr int kNullInIndex = 3058;                // index or primary key cannot contain a Null value
inline constexpr int kFieldInIndex = 3280;               // cannot delete a field that is part of an index
inline constexpr int kNoFieldsInTable = 3264;
inline constexpr int kObjectInvalidOrNotSet = 3420;      // object invalid or no longer set
inline constexpr int kDiskFull = 3026;
inline constexpr int kDatabaseCorrupt = 3343;            // unrecognised database format
inline constexpr int kCannotDeleteInUse = 3211;          // table in use: cannot lock for a schema change
inline constexpr int kNoIndexForSeek = 3019;             // operation invalid without a current index
inline constexpr int kInvalidSeekComparison = 3015;      // not an index in this table (or bad Seek)
inline constexpr int kItemAlreadyInCollection = 3367;    // cannot append: object already in collection
inline constexpr int kCannotOpenMoreTables = 3014;
inline constexpr int kIsamNotFound = 3170;                 // could not find installable ISAM
inline constexpr int kExternalFormat = 3274;               // external table is not in the expected format

}  // namespace jet::err

#include <string>
#include <string_view>

namespace jet {

// The Spanish text the till shows for a Jet number ("No hay registro activo", ...);
// an empty view for numbers without a text of their own.
std::string_view ErrorText(int number);

// Throws vb::VbError(number) with ErrorText(number), followed by detail when given.
[[noreturn]] void Raise(int number, std::string_view detail = {});

}  // namespace jet
