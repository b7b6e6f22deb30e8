/*
 * Carries out the registry calls as SQL on the tables reg_keys and reg_values. A call that takes a
 * path folds it and looks up the key's id; a call on an open key checks the handle and its rights,
 * opens the store and then works by that id. Changes run inside Store::write, so a call's checks
 * and its changes share one transaction and a failure undoes them together. An open key holds no
 * lock on its row: it may be deleted meanwhile, which later calls report as ERROR_KEY_DELETED.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/KeyNames.h"
#include "platform/registry/Store.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace platform::registry {

namespace {

constexpr const char* kRootName = "HKEY_CURRENT_USER";

LSTATUS splitPath(HKEY root, std::string_view subKey, std::vector<KeyName>& names)
{
    if (root != HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    return splitKeyPath(subKey, names) ? ERROR_SUCCESS : ERROR_BAD_PATHNAME;
}

// The first count names below the root, as stored in the folded column: for Soft and App, count 1
// gives HKEY_CURRENT_USER\SOFT and count 0 the root alone. The root's name is all capitals, so it
// needs no folding.
std::string foldedPath(const std::vector<KeyName>& names, size_t count)
{
    std::string path = kRootName;
    for (size_t i = 0; i < count; ++i) {
        path += '\\';
        path += names[i].folded;
    }
    return path;
}

// The key whose folded path is given: its id and its path as created.
LSTATUS findKey(const std::string& folded, int64_t& id, std::string* path = nullptr)
{
    Store& store = Store::instance();
    // The store remembers keys only while a shared read transaction is open. Store::write ends
    // that transaction first, so lookups inside a write body always reach the table.
    if (const Store::FoundKey* seen = store.keySeen(folded)) {
        id = seen->id;
        if (path)
            *path = seen->path;
        return ERROR_SUCCESS;
    }
    Statement st = store.statement("SELECT id, path FROM reg_keys WHERE folded = ?1");
    st.bind(1, folded);
    bool row = false;
    if (LSTATUS rc = st.step(row))
        return rc;
    if (!row)
        return ERROR_FILE_NOT_FOUND;
    id = st.integer(0);
    std::string created = st.text(1);
    if (path)
        *path = created;
    // Only keys that were found are kept; a missing one is looked up again each time. On failure
    // id and path stay untouched, which RegCreateKeyEx relies on.
    store.keepKeySeen(folded, { id, std::move(created) });
    return ERROR_SUCCESS;
}

// What a lookup below an open key that found nothing means: `otherwise` while
// the key exists, ERROR_KEY_DELETED when another call has deleted it.
LSTATUS unlessDeleted(int64_t key, LSTATUS otherwise)
{
    Statement st = Store::instance().statement("SELECT 1 FROM reg_keys WHERE id = ?1");
    st.bind(1, key);
    bool row = false;
    if (LSTATUS rc = st.step(row))
        return rc;
    return row ? otherwise : ERROR_KEY_DELETED;
}

// Handle first, then rights, then the store, so a bad handle or a missing right is reported
// without touching the database.
LSTATUS usable(const Key& key, uint32_t access)
{
    if (!key.isOpen())
        return ERROR_INVALID_HANDLE;
    if (!key.allows(access))
        return ERROR_ACCESS_DENIED;
    return Store::instance().open();
}

// Hands bytes to a caller's buffer as the query calls do.
LSTATUS deliver(const std::vector<uint8_t>& bytes, uint8_t* data, uint32_t* dataSize)
{
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return ERROR_NOT_ENOUGH_MEMORY;
    const auto size = static_cast<uint32_t>(bytes.size());
    if (data) {
        if (!dataSize)
            return ERROR_INVALID_PARAMETER;
        // The needed size is written before the error, so the caller can enlarge its buffer and
        // ask again. Nothing is copied in part.
        if (*dataSize < size) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (size)
            std::memcpy(data, bytes.data(), size);
    }
    if (dataSize)
        *dataSize = size;
    return ERROR_SUCCESS;
}

LSTATUS deliverName(const std::string& stored, std::string* name, uint32_t* length)
{
    const uint32_t needed = nameLength(stored);
    if (length) {
        // The buffer must also hold the NUL: a name of 3 characters needs *length of at least 4,
        // and 3 gives ERROR_MORE_DATA. Unlike deliver(), this leaves *length as it was.
        if (*length <= needed)
            return ERROR_MORE_DATA;
        *length = needed;
    }
    if (name)
        *name = stored;
    return ERROR_SUCCESS;
}

// The folded path of a key that may be deleted: any but a root key.
LSTATUS deletablePath(HKEY root, std::string_view subKey, std::string& folded)
{
    std::vector<KeyName> names;
    if (LSTATUS rc = splitPath(root, subKey, names))
        return rc;
    // No names means the path was empty and stands for the root itself.
    if (names.empty())
        return ERROR_ACCESS_DENIED;
    folded = foldedPath(names, names.size());
    return ERROR_SUCCESS;
}

// The row at index of an enumeration of the key, handed to deliverRow.
LSTATUS itemAt(const Key& key, uint32_t access, const char* sql, uint32_t index,
    const std::function<LSTATUS(const Statement&)>& deliverRow)
{
    if (LSTATUS rc = usable(key, access))
        return rc;
    Statement st = Store::instance().statement(sql);
    // The index is counted afresh in each call. Once item 0 is deleted, the former item 1 is found
    // at index 0, so a loop that deletes as it goes must not advance its index.
    st.bind(1, key.id()).bind(2, index);
    bool row = false;
    if (LSTATUS rc = st.step(row))
        return rc;
    // deliverRow must read its columns here, while st is alive; the row is gone once the statement
    // is reset.
    return row ? deliverRow(st) : unlessDeleted(key.id(), ERROR_NO_MORE_ITEMS);
}

} // namespace

LSTATUS RegCreateKeyEx(
    HKEY root, std::string_view subKey, uint32_t access, Key& result, uint32_t* disposition)
{
    result.close();
    std::vector<KeyName> names;
    if (LSTATUS rc = splitPath(root, subKey, names))
        return rc;
    Store& store = Store::instance();
    if (LSTATUS rc = store.open())
        return rc;
    int64_t id = 0;
    bool created = false;
    // A key that exists is found by reading alone; the write transaction is begun only when
    // something is missing.
    LSTATUS rc = findKey(foldedPath(names, names.size()), id);
    if (rc == ERROR_FILE_NOT_FOUND) {
        rc = store.write([&] {
            std::string path;
            // The schema inserts the root row, so a database without it is damaged and not merely
            // short of a key.
            if (LSTATUS r = findKey(kRootName, id, &path))
                return r == ERROR_FILE_NOT_FOUND ? ERROR_BADDB : r;
            // The walk starts again from the root because another process may have created some of
            // the keys since the first lookup. At each missing level id and path still describe
            // the parent, since a failed lookup leaves them alone. With Soft stored and SOFT\App
            // asked for, the new path is HKEY_CURRENT_USER\Soft\App and its folded form
            // HKEY_CURRENT_USER\SOFT\APP.
            for (size_t i = 0; i < names.size(); ++i) {
                LSTATUS r = findKey(foldedPath(names, i + 1), id, &path);
                // Set anew at each level, so in the end it tells of the last key only. If another
                // process made the whole path first, it ends false and the call reports an
                // existing key.
                created = r == ERROR_FILE_NOT_FOUND;
                if (!created && r)
                    return r;
                if (!created)
                    continue;
                path += '\\';
                path += names[i].name;
                Statement st = store.statement(
                    "INSERT INTO reg_keys (parent, name, path, folded) VALUES (?1, ?2, ?3, ?4) RETURNING id");
                st.bind(1, id).bind(2, names[i].name).bind(3, path).bind(4, foldedPath(names, i + 1));
                bool row = false;
                if ((r = st.step(row)))
                    return r;
                if (!row)
                    return ERROR_BADDB;
                // The new key becomes the parent of the next level.
                id = st.integer(0);
            }
            return ERROR_SUCCESS;
        });
    }
    // Also covers a failed commit, after which id may name a row that was rolled back.
    if (rc)
        return rc;
    result = Key(id, access);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyEx(HKEY root, std::string_view subKey, uint32_t access, Key& result)
{
    result.close();
    std::vector<KeyName> names;
    if (LSTATUS rc = splitPath(root, subKey, names))
        return rc;
    if (LSTATUS rc = Store::instance().open())
        return rc;
    int64_t id = 0;
    if (LSTATUS rc = findKey(foldedPath(names, names.size()), id))
        return rc;
    result = Key(id, access);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(Key& key)
{
    if (!key.isOpen())
        return ERROR_INVALID_HANDLE;
    key.close();
    return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKey(const Key& key, KeyInfo& info)
{
    if (LSTATUS rc = usable(key, KEY_QUERY_VALUE))
        return rc;
    // One statement, so the figures agree with each other.
    Statement st = Store::instance().statement(R"sql(
        SELECT (SELECT count(*) FROM reg_keys WHERE parent = ?1),
               (SELECT coalesce(max(length(name)), 0) FROM reg_keys WHERE parent = ?1),
               (SELECT count(*) FROM reg_values WHERE key_id = ?1),
               (SELECT coalesce(max(length(name)), 0) FROM reg_values WHERE key_id = ?1),
               (SELECT coalesce(max(length(data)), 0) FROM reg_values WHERE key_id = ?1),
               EXISTS (SELECT 1 FROM reg_keys WHERE id = ?1))sql");
    st.bind(1, key.id());
    bool row = false;
    if (LSTATUS rc = st.step(row))
        return rc;
    // The SELECT gives a row even for a deleted key, with every count 0, just as for an empty key.
    // Column 5 tells the two apart.
    if (!row || !st.integer(5))
        return ERROR_KEY_DELETED;
    // SQLite counts in 64 bits. A figure too large for the result is held at 4294967295 instead of
    // wrapping round to a small number.
    const auto figure = [&](int column) {
        return static_cast<uint32_t>(
            std::clamp<int64_t>(st.integer(column), 0, std::numeric_limits<uint32_t>::max()));
    };
    info = KeyInfo { figure(0), figure(1), figure(2), figure(3), figure(4) };
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(
    const Key& key, std::string_view valueName, uint32_t* type, uint8_t* data, uint32_t* dataSize)
{
    if (LSTATUS rc = usable(key, KEY_QUERY_VALUE))
        return rc;
    Statement st
        = Store::instance().statement("SELECT type, data FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    st.bind(1, key.id()).bind(2, keyName(valueName).folded);
    bool row = false;
    if (LSTATUS rc = st.step(row))
        return rc;
    if (!row)
        return unlessDeleted(key.id(), ERROR_FILE_NOT_FOUND);
    // Set before the data is delivered, so a caller whose buffer is too small still learns the
    // type.
    if (type)
        *type = static_cast<uint32_t>(st.integer(0));
    return deliver(st.blob(1), data, dataSize);
}

LSTATUS RegSetValueEx(
    const Key& key, std::string_view valueName, uint32_t type, std::span<const uint8_t> data)
{
    if (LSTATUS rc = usable(key, KEY_SET_VALUE))
        return rc;
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return ERROR_INVALID_PARAMETER;
    const KeyName name = keyName(valueName);
    Store& store = Store::instance();
    return store.write([&] {
        // Checked in the same transaction as the insert, so no other process can delete the key in
        // between. Without it the foreign key would refuse the row as ERROR_BADDB, which fails a
        // whole batch, while ERROR_KEY_DELETED does not.
        if (LSTATUS rc = unlessDeleted(key.id(), ERROR_SUCCESS))
            return rc;
        // A value set again keeps its place and the case of its first name.
        Statement st = store.statement(R"sql(
            INSERT INTO reg_values (key_id, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)
            ON CONFLICT (key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data)sql");
        st.bind(1, key.id()).bind(2, name.name).bind(3, name.folded).bind(4, type).bindBlob(5, data);
        return st.run();
    });
}

LSTATUS RegDeleteValue(const Key& key, std::string_view valueName)
{
    if (LSTATUS rc = usable(key, KEY_SET_VALUE))
        return rc;
    const std::string folded = keyName(valueName).folded;
    Store& store = Store::instance();
    return store.write([&] {
        // RETURNING gives a row only if a value was deleted; a plain DELETE that matches nothing
        // would look like success.
        Statement st
            = store.statement("DELETE FROM reg_values WHERE key_id = ?1 AND folded = ?2 RETURNING id");
        st.bind(1, key.id()).bind(2, folded);
        bool row = false;
        if (LSTATUS rc = st.step(row))
            return rc;
        return row ? ERROR_SUCCESS : unlessDeleted(key.id(), ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegEnumValue(const Key& key, uint32_t index, std::string* name, uint32_t* nameLength, uint32_t* type,
    uint8_t* data, uint32_t* dataSize)
{
    // Setting a value again keeps its id and so its index. The name goes out first: if it does not
    // fit, type and data are untouched. If only the data does not fit, *nameLength already holds
    // the name's length, so the caller must restore it before asking again: after a 6-character
    // name it is 6, and 6 is too small for that name.
    return itemAt(key, KEY_QUERY_VALUE,
        "SELECT name, type, data FROM reg_values WHERE key_id = ?1 ORDER BY id LIMIT 1 OFFSET ?2", index,
        [&](const Statement& st) {
            if (LSTATUS rc = deliverName(st.text(0), name, nameLength))
                return rc;
            if (type)
                *type = static_cast<uint32_t>(st.integer(1));
            return deliver(st.blob(2), data, dataSize);
        });
}

LSTATUS RegEnumKeyEx(const Key& key, uint32_t index, std::string* name, uint32_t* nameLength)
{
    // Subkeys of one key share everything before their last name, so ordering by folded path
    // orders them by folded name.
    return itemAt(key, KEY_ENUMERATE_SUB_KEYS,
        "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2", index,
        [&](const Statement& st) { return deliverName(st.text(0), name, nameLength); });
}

LSTATUS RegDeleteKey(HKEY root, std::string_view subKey)
{
    std::string path;
    if (LSTATUS rc = deletablePath(root, subKey, path))
        return rc;
    Store& store = Store::instance();
    return store.write([&] {
        int64_t id = 0;
        if (LSTATUS rc = findKey(path, id))
            return rc;
        Statement children = store.statement("SELECT EXISTS (SELECT 1 FROM reg_keys WHERE parent = ?1)");
        children.bind(1, id);
        bool row = false;
        if (LSTATUS rc = children.step(row))
            return rc;
        if (row && children.integer(0))
            return ERROR_KEY_HAS_CHILDREN;
        // Values go before their key: reg_values refers to reg_keys without a cascade, and with
        // foreign keys on the key's row could not be deleted first.
        if (LSTATUS rc = store.statement("DELETE FROM reg_values WHERE key_id = ?1").bind(1, id).run())
            return rc;
        // AUTOINCREMENT never gives an id out twice, so a handle still open on this key cannot
        // come to mean a newer one.
        return store.statement("DELETE FROM reg_keys WHERE id = ?1").bind(1, id).run();
    });
}

LSTATUS SHDeleteKey(HKEY root, std::string_view subKey)
{
    std::string top;
    if (LSTATUS rc = deletablePath(root, subKey, top))
        return rc;
    // The subtree is the top and every path that starts with the top and a
    // backslash: a range of the index, since "]" follows "\" ("Soft" is no
    // prefix of "Software", and "%" or "_" in a name mean nothing).
    const std::string from = top + '\\';
    const std::string to = top + ']';
    Store& store = Store::instance();
    return store.write([&] {
        int64_t id = 0;
        // The id is not used further; the lookup makes a missing key an error, where the deletions
        // alone would succeed on nothing.
        if (LSTATUS rc = findKey(top, id))
            return rc;
        // Values first, while the subquery can still find their keys.
        LSTATUS rc = store
                         .statement(R"sql(
            DELETE FROM reg_values WHERE key_id IN
                (SELECT id FROM reg_keys WHERE folded = ?1 OR (folded >= ?2 AND folded < ?3)))sql")
                         .bind(1, top)
                         .bind(2, from)
                         .bind(3, to)
                         .run();
        if (rc)
            return rc;
        // Parents and children go in one statement. SQLite checks these references when the
        // statement ends, so the order of the rows does not matter.
        return store.statement("DELETE FROM reg_keys WHERE folded = ?1 OR (folded >= ?2 AND folded < ?3)")
            .bind(1, top)
            .bind(2, from)
            .bind(3, to)
            .run();
    });
}

} // namespace platform::registry
