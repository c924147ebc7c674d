#pragma once

namespace SQLite {
class Database;
}

namespace tessaland::server {

// The version this server writes; a database of a newer version is refused.
constexpr int SCHEMA_VERSION = 4;

// Brings the database up to SCHEMA_VERSION, one numbered step at a time,
// each step in its own transaction, recorded in PRAGMA user_version.
void migrateSchema(SQLite::Database &db);

} // namespace tessaland::server
