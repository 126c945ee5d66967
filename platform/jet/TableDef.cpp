/*
 * Keeps DAO-style table, field and index objects in step with the database's Catalogue. An object
 * made by a Create* call is only a definition. Once it is bound to a saved table, its setters
 * either write through to the Catalogue or raise. Every Catalogue change here is followed by
 * SchemaChanged on the Database. Load rebuilds a TableDef from a TableInfo and reuses the Field
 * and Index objects a caller already holds. Three weak links drive the behaviour: m_db on a
 * TableDef, and m_table and m_recordset on a Field. Each one decides whether a setter edits the
 * file, raises, or only changes the in-memory definition.
 */
#include "platform/jet/TableDef.h"

#include <algorithm>

#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Values.h"
#include "platform/vb/Strings.h"

namespace jet {

namespace {
// Index::Info reads this bit from a field's Attributes, and Load sets it when it rebuilds an
// index's fields.
constexpr int kDescending = 1;  // an index field's Attributes bit
}

// ---------------------------------------------------------------- Field

Field::Field(std::string_view name, JetType type, int size) {
    m_info.name = std::string(name);
    m_info.type = type;
    m_info.size = size;
}

// A size of zero or less falls back to the type's default, so a Text field made with size 0
// reports 50.
int Field::Size() const { return m_info.size > 0 ? m_info.size : DefaultSize(m_info.type); }

void Field::Name(std::string_view name) {
    // On a saved table the column is renamed in the Catalogue before the local name changes. If
    // RenameColumn raises, the object keeps its old name.
    if (!m_recordset.expired()) Raise(err::kInvalidOperation, "Name");
    if (auto td = m_table.lock()) {
        td->Db()->Cat().RenameColumn(td->Name(), m_info.name, name);
        td->Db()->SchemaChanged();
    }
    m_info.name = std::string(name);
}

void Field::Type(JetType type) {
    // Type and Size can change only on a bare definition. A field of a saved table or of a
    // recordset refuses both.
    if (!m_table.expired() || !m_recordset.expired()) Raise(err::kInvalidOperation, "Type");
    m_info.type = type;
}

void Field::Size(int size) {
    if (!m_table.expired() || !m_recordset.expired()) Raise(err::kInvalidOperation, "Size");
    m_info.size = size;
}

void Field::Attributes(int attributes) {
    if (!m_recordset.expired()) Raise(err::kInvalidOperation, "Attributes");
    // The XOR keeps only the bits that change. Masking it with kAutoIncrField refuses any attempt
    // to turn autonumber on or off for a saved column, while other bits may still change.
    if (!m_table.expired() && ((attributes ^ m_info.attributes) & attr::kAutoIncrField)) {
        Raise(err::kInvalidOperation, "Attributes");  // an autonumber is chosen when the field is made
    }
    m_info.attributes = attributes;
    Save();
}

void Field::DefaultValue(std::string_view text) {
    if (!m_recordset.expired()) Raise(err::kInvalidOperation, "DefaultValue");
    m_info.default_text = std::string(text);
    Save();
}

void Field::AllowZeroLength(bool allow) {
    if (!m_recordset.expired()) Raise(err::kInvalidOperation, "AllowZeroLength");
    m_info.allow_zero_length = allow;
    Save();
}

void Field::Required(bool required) {
    if (!m_recordset.expired()) Raise(err::kInvalidOperation, "Required");
    m_info.required = required;
    Save();
}

// Sends the whole ColumnInfo through AlterColumn. For a field not bound to a saved table it
// returns at once, so the change lives only in the definition until the field is appended.
void Field::Save() {
    auto td = m_table.lock();
    if (!td) return;
    auto db = td->Db();
    db->Cat().AlterColumn(td->Name(), m_info);
    db->SchemaChanged();
}

vb::Variant Field::Value() const {
    auto rs = m_recordset.lock();
    if (!rs) {
        // A column index of 0 or more means the field was bound to a recordset that no longer
        // exists. A field that never belonged to a recordset gets the invalid-operation error
        // instead.
        if (m_column >= 0) Raise(err::kObjectInvalidOrNotSet, m_info.name);
        Raise(err::kInvalidOperation, "Value");
    }
    return rs->ColumnValue(m_column);
}

void Field::Value(const vb::Variant& value) {
    auto rs = m_recordset.lock();
    if (!rs) {
        if (m_column >= 0) Raise(err::kObjectInvalidOrNotSet, m_info.name);
        Raise(err::kInvalidOperation, "Value");
    }
    rs->SetColumnValue(m_column, value);
}

// Value() runs first, so a Null returns as Null before the offset and size are checked. Example:
// text "abcdef" with offset 2 and bytes 3 becomes Mid(s, 3, 3), giving "cde". For binary data, an
// offset at or past the end gives an empty string rather than an error.
vb::Variant Field::GetChunk(std::int64_t offset, std::int64_t bytes) const {
    const vb::Variant v = Value();
    if (v.IsNull()) return v;
    if (!v.IsString()) Raise(err::kInvalidOperation, "GetChunk");
    const std::string& s = v.AsString();
    if (offset < 0 || bytes < 0) Raise(err::kInvalidArgument);
    // Text counts in characters (one byte each in Jet's code page), binary data in bytes.
    if (IsTextType(m_info.type)) return vb::Variant(vb::Mid(s, offset + 1, bytes));
    if (static_cast<std::size_t>(offset) >= s.size()) return vb::Variant(std::string());
    return vb::Variant(s.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(bytes)));
}

// ---------------------------------------------------------------- Fields

void Fields::Append(const FieldRef& field) {
    // A null field or an empty name is refused before the duplicate check. That check uses the
    // collection's Find.
    if (!field || field->Name().empty()) Raise(err::kInvalidArgument, "Field");
    if (Find(field->Name())) Raise(err::kFieldExists, field->Name());
    // An index's field list only names columns, so appending to it never touches the Catalogue.
    if (m_index_fields) {
        m_items.push_back(field);
        return;
    }
    // On a saved table the column is added, then re-read from the Catalogue so the object takes
    // the properties the Catalogue assigned. Binding m_table makes later setters write through. On
    // an unsaved table the ordinal is the current count: the third field appended gets 2.
    if (auto td = m_table.lock(); td && td->Saved()) {
        auto db = td->Db();
        db->Cat().AddColumn(td->Name(), field->m_info);
        db->SchemaChanged();
        auto info = db->Cat().Table(td->Name());
        if (info) {
            if (const ColumnInfo* c = info->Column(field->Name())) field->m_info = *c;
        }
        field->m_table = td;
    } else {
        field->m_info.ordinal = Count();
    }
    m_items.push_back(field);
}

void Fields::Delete(std::string_view name) {
    auto field = Item(name);
    // After DropColumn, m_table is reset, so a caller still holding the Field has a plain
    // definition whose setters no longer reach the file.
    if (auto td = m_table.lock(); td && td->Saved() && !m_index_fields) {
        auto db = td->Db();
        db->Cat().DropColumn(td->Name(), field->Name());
        db->SchemaChanged();
        field->m_table.reset();
    }
    std::erase(m_items, field);
}

void Fields::Refresh() {
    auto td = m_table.lock();
    // Reloading goes through TableDef::Load, which rebuilds both the fields and the indexes of the
    // table, not just this collection.
    if (!td || !td->Saved() || m_index_fields) return;
    auto db = td->Db();
    if (auto info = db->Cat().Table(td->Name())) td->Load(db, *info);
}

// ---------------------------------------------------------------- Index

Index::Index(std::string_view name) {
    m_info.name = std::string(name);
    // Marks this list as index fields, so Fields::Append and Delete skip all column work for it.
    m_fields.m_index_fields = true;
}

void Index::CheckEditable() const {
    // Once an index is built in the file, all its properties are fixed. Changing one needs Delete
    // and a new Append.
    if (m_saved) Raise(err::kInvalidOperation, "Index");
}

void Index::Name(std::string_view name) {
    CheckEditable();
    m_info.name = std::string(name);
}
void Index::Primary(bool primary) {
    CheckEditable();
    m_info.primary = primary;
}
void Index::Unique(bool unique) {
    CheckEditable();
    m_info.unique = unique;
}
void Index::IgnoreNulls(bool ignore) {
    CheckEditable();
    m_info.ignore_nulls = ignore;
}
void Index::Required(bool required) {
    CheckEditable();
    m_info.required = required;
}

FieldRef Index::CreateField(std::string_view name, JetType type, int size) {
    return std::make_shared<Field>(name, type, size);
}

IndexInfo Index::Info() const {
    IndexInfo info = m_info;
    info.fields.clear();
    // Field order is kept. Each field's descending flag comes from bit kDescending of its
    // Attributes.
    for (const auto& f : m_fields) info.fields.emplace_back(f->Name(), (f->Attributes() & kDescending) != 0);
    return info;
}

// ---------------------------------------------------------------- Indexes

void Indexes::Append(const IndexRef& index) {
    if (!index || index->Name().empty()) Raise(err::kInvalidArgument, "Index");
    if (Find(index->Name())) Raise(err::kIndexExists, index->Name());
    // An index with no fields is refused, even on an unsaved table.
    if (index->Fields().Count() == 0) Raise(err::kInvalidArgument, index->Name());
    if (auto td = m_table.lock(); td && td->Saved()) {
        auto db = td->Db();
        db->Cat().CreateIndex(td->Name(), index->Info());
        db->SchemaChanged();
        // Marking the index saved makes its setters raise from now on.
        index->m_saved = true;
    }
    m_items.push_back(index);
}

void Indexes::Delete(std::string_view name) {
    auto index = Item(name);
    if (auto td = m_table.lock(); td && td->Saved()) {
        auto db = td->Db();
        db->Cat().DropIndex(td->Name(), index->Name());
        db->SchemaChanged();
    }
    std::erase(m_items, index);
}

void Indexes::Refresh() {
    auto td = m_table.lock();
    if (!td || !td->Saved()) return;
    auto db = td->Db();
    if (auto info = db->Cat().Table(td->Name())) td->Load(db, *info);
}

// ---------------------------------------------------------------- TableDef

TableDef::TableDef(std::string_view name) : m_name(name) {}

// Renames in the Catalogue first, so a failed rename leaves m_name unchanged.
void TableDef::Name(std::string_view name) {
    if (Saved()) {
        auto db = Db();
        db->Cat().RenameTable(m_name, name);
        db->SchemaChanged();
    }
    m_name = std::string(name);
}

void TableDef::Attributes(std::int32_t attributes) {
    if (Saved()) {
        auto db = Db();
        db->Cat().SetTableAttributes(m_name, attributes);
        db->SchemaChanged();
    }
    m_attributes = attributes;
}

void TableDef::Connect(std::string_view connect) {
    // A saved local table, whose connect string is empty, cannot become a link. On a saved link
    // the new string is stored on this object only; nothing is written to the Catalogue here.
    if (Saved() && m_connect.empty()) Raise(err::kInvalidOperation, "Connect");
    m_connect = std::string(connect);
}

void TableDef::SourceTableName(std::string_view name) {
    if (Saved()) Raise(err::kInvalidOperation, "SourceTableName");
    m_source_table = std::string(name);
}

FieldRef TableDef::CreateField(std::string_view name, JetType type, int size) {
    return std::make_shared<Field>(name, type, size);
}

IndexRef TableDef::CreateIndex(std::string_view name) { return std::make_shared<jet::Index>(name); }

std::int64_t TableDef::RecordCount() {
    auto db = Db();
    // Counts the rows with a query on each call; nothing is cached. A query that yields no row
    // gives 0.
    auto st = db->Conn().Prepare("SELECT count(*) FROM " + QuoteIdentifier(m_name));
    return st->Step() ? st->Int64(0) : 0;
}

RecordsetRef TableDef::OpenRecordset(RecordsetType type, int options) {
    // The table name goes in brackets as the recordset's source text.
    return Db()->OpenRecordset("[" + m_name + "]", type, options);
}

void TableDef::RefreshLink() {
    auto db = Db();
    // Db() runs first, so an unsaved or closed table reports object-invalid before the connect
    // check.
    if (m_connect.empty()) Raise(err::kInvalidOperation, "RefreshLink");
    // The Catalogue's cached view is dropped and links are reconnected before the table is
    // reloaded, so Load sees the replaced file's columns.
    db->Cat().Invalidate();
    db->Cat().ConnectLinks();
    db->SchemaChanged();
    if (auto info = db->Cat().Table(m_name)) Load(db, *info);
}

DatabaseRef TableDef::Db() const {
    auto db = m_db.lock();
    // Not being saved, or having a closed database, both raise the same object-invalid error,
    // named after the table.
    if (!db || !db->IsOpen()) Raise(err::kObjectInvalidOrNotSet, m_name);
    return db;
}

void TableDef::Load(const DatabaseRef& db, const TableInfo& info) {
    m_db = db;
    m_name = info.name;
    m_attributes = info.attributes;
    m_connect = info.connect;
    m_source_table = info.source_table;
    // shared_from_this requires the TableDef to be owned by a shared_ptr before Load is called.
    auto self = shared_from_this();
    m_fields.m_table = self;
    m_indexes.m_table = self;
    // Objects a caller already holds stay the same objects, with fresh properties.
    std::vector<FieldRef> fields;
    // Columns are matched to existing Field objects by name. A linked table's fields get no
    // m_table, so their setters never write to the Catalogue.
    for (const auto& c : info.columns) {
        FieldRef f = m_fields.Find(c.name);
        if (!f) f = std::make_shared<Field>(c.name, c.type, c.size);
        f->m_info = c;
        f->m_source_table = info.name;
        f->m_source_field = c.name;
        if (info.connect.empty()) f->m_table = self;
        fields.push_back(f);
    }
    m_fields.m_items = std::move(fields);
    std::vector<IndexRef> indexes;
    for (const auto& i : info.indexes) {
        IndexRef x = m_indexes.Find(i.name);
        if (!x) x = std::make_shared<jet::Index>(i.name);
        x->m_info = i;
        x->m_saved = true;
        // An index's field list is always rebuilt from new Field objects, so Field references
        // taken from an index do not survive a reload.
        x->m_fields.m_items.clear();
        for (const auto& [name, desc] : i.fields) {
            auto f = std::make_shared<Field>(name);
            f->m_info.attributes = desc ? kDescending : 0;
            x->m_fields.m_items.push_back(f);
        }
        indexes.push_back(x);
    }
    m_indexes.m_items = std::move(indexes);
}

TableInfo TableDef::Info() const {
    TableInfo info;
    info.name = m_name;
    info.attributes = m_attributes;
    info.connect = m_connect;
    info.source_table = m_source_table;
    // Columns and indexes are exported in collection order, with each index's field list rebuilt
    // by Index::Info.
    for (const auto& f : m_fields) info.columns.push_back(f->Info());
    for (const auto& i : m_indexes) info.indexes.push_back(i->Info());
    return info;
}

// ---------------------------------------------------------------- TableDefs

void TableDefs::Append(const TableDefRef& table) {
    if (!table || table->Name().empty()) Raise(err::kInvalidArgument, "TableDef");
    // A table already bound to a database is refused, even if it is not in this collection.
    if (table->Saved()) Raise(err::kItemAlreadyInCollection, table->Name());
    // The owning Database must be managed by a shared_ptr.
    auto db = m_db.shared_from_this();
    Catalogue& cat = db->Cat();
    if (!table->Connect().empty()) {
        // A link whose SourceTableName is empty points at a source table of its own name.
        cat.CreateLink(table->Name(), table->Connect(),
                       table->SourceTableName().empty() ? table->Name() : table->SourceTableName());
    } else {
        cat.CreateTable(table->Info());
    }
    db->SchemaChanged();
    // The table is re-read after creation, so Load binds the object and its fields to what the
    // Catalogue actually holds.
    auto info = cat.Table(table->Name());
    if (!info) Raise(err::kObjectNotFound, table->Name());
    table->Load(db, *info);
    m_items.push_back(table);
}

void TableDefs::Delete(std::string_view name) {
    auto db = m_db.shared_from_this();
    auto& cat = db->Cat();
    // An unknown name raises before anything is dropped.
    if (!cat.Table(name)) Raise(err::kItemNotFound, name);
    cat.DropTable(name);
    db->SchemaChanged();
    std::erase_if(m_items, [&](const TableDefRef& t) {
        if (!SameName(t->Name(), name)) return false;
        // Resetting m_db leaves any held reference with Saved() false, and its Db() then raises.
        t->m_db.reset();
        return true;
    });
}

void TableDefs::Refresh() {
    auto db = m_db.shared_from_this();
    auto& cat = db->Cat();
    std::vector<TableDefRef> tables;
    // Tables gone from the Catalogue drop out of the list. Surviving TableDef objects are reused
    // by name and reloaded.
    for (const auto& name : cat.TableNames()) {
        auto info = cat.Table(name);
        if (!info) continue;
        TableDefRef td = Find(name);
        if (!td) td = std::make_shared<TableDef>(name);
        td->Load(db, *info);
        tables.push_back(td);
    }
    m_items = std::move(tables);
}

}  // namespace jet
