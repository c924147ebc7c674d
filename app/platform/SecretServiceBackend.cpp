/*
 * Keeps the remembered login as one secret in the desktop keyring, calling libsecret through
 * function pointers found at run time. The constructor opens the library and fills the pointers
 * and the schema. Each operation then checks loaded() before touching them and passes the same
 * schema and attribute pair, so all of them address the same entry. Errors come back through a
 * GError that failed() frees and turns into a plain bool. When the header is not there at build
 * time, a second set of definitions reports failure for everything.
 */
#include "app/platform/SecretServiceBackend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/RecordReader.h"

#if __has_include(<libsecret/secret.h>)
#include <libsecret/secret.h>
#define TESSALAND_HAVE_LIBSECRET 1
#else
#define TESSALAND_HAVE_LIBSECRET 0
#endif

namespace tessaland {

using nlohmann::json;

// Only looks for signs of a bus and never connects. A non-empty address variable is enough;
// otherwise the socket file is looked for, so XDG_RUNTIME_DIR=/run/user/1000 leads to
// /run/user/1000/bus. A file system error counts as no bus, because the error_code overload
// returns false instead of throwing.
bool SecretServiceBackend::sessionBusLikely() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

#if TESSALAND_HAVE_LIBSECRET

struct SecretServiceBackend::Library {
  // The handle is never closed: GLib registers types that cannot be unloaded.
  void* handle = nullptr;
  // decltype takes the exact signatures from the header without using the functions, so the
  // program gains no link dependency on libsecret.
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_clear_sync) clear = nullptr;
  decltype(&secret_password_free) freePassword = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  SecretSchema schema{};

  Library() {
    handle = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Without a handle no symbol may be looked up: glibc takes a null handle as a search of the
    // whole program.
    if (handle == nullptr) return;
    bind(store, "secret_password_store_sync");
    bind(lookup, "secret_password_lookup_sync");
    bind(clear, "secret_password_clear_sync");
    bind(freePassword, "secret_password_free");
    // Found through libsecret's own dependencies.
    bind(freeError, "g_error_free");
    // The schema was zero-initialised, so the slot after attributes[0] has a null name, which ends
    // the attribute list.
    schema.name = SCHEMA_NAME;
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0].name = KIND_ATTRIBUTE;
    schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
  }

  template <typename F>
  void bind(F& target, const char* symbol) {
    // A symbol that is not found leaves the pointer null, which ready() then reports.
    target = reinterpret_cast<F>(::dlsym(handle, symbol));
  }

  bool ready() const {
    return handle != nullptr && store != nullptr && lookup != nullptr && clear != nullptr &&
           freePassword != nullptr && freeError != nullptr;
  }

  // Drops the error, whose message is not shown: it may quote the request.
  bool failed(GError* error) const {
    if (error == nullptr) return false;
    freeError(error);
    return true;
  }
};

// Constructor and destructor are defined here because Library is an incomplete type in the header,
// and unique_ptr needs the full type to delete it.
SecretServiceBackend::SecretServiceBackend() : lib_(std::make_unique<Library>()) {}
SecretServiceBackend::~SecretServiceBackend() = default;

bool SecretServiceBackend::loaded() const { return lib_->ready(); }

bool SecretServiceBackend::answers() {
  if (!loaded()) return false;
  GError* error = nullptr;
  gchar* secret =
      lib_->lookup(&lib_->schema, nullptr, &error, KIND_ATTRIBUTE, KIND_VALUE, nullptr);
  if (secret != nullptr) lib_->freePassword(secret);
  // An empty keyring gives a null secret and no error, which still counts as an answer.
  return !lib_->failed(error);
}

// Both values travel as one JSON text, such as {"password":"p","username":"ann"}, so they are
// stored and replaced together. The null collection means the default one, and the closing nullptr
// ends the variadic attribute list.
bool SecretServiceBackend::save(const std::string& username, const std::string& password) {
  if (!loaded()) return false;
  std::string text = json{{"username", username}, {"password", password}}.dump();
  GError* error = nullptr;
  const gboolean stored = lib_->store(&lib_->schema, nullptr, LABEL, text.c_str(), nullptr, &error,
                                      KIND_ATTRIBUTE, KIND_VALUE, nullptr);
  // The text can be wiped only after the store call, which reads it through c_str().
  wipeSecret(text);
  // failed() comes first so that the error is freed whatever stored says.
  return !lib_->failed(error) && stored;
}

std::optional<Credential> SecretServiceBackend::load() {
  if (!loaded()) return std::nullopt;
  GError* error = nullptr;
  gchar* secret =
      lib_->lookup(&lib_->schema, nullptr, &error, KIND_ATTRIBUTE, KIND_VALUE, nullptr);
  // A null secret without an error means nothing is remembered; both cases give the caller
  // nullopt.
  if (lib_->failed(error) || secret == nullptr) {
    if (secret != nullptr) lib_->freePassword(secret);
    return std::nullopt;
  }
  std::string text(secret);
  lib_->freePassword(secret);  // wipes the copy the library handed out
  std::optional<Credential> result;
  try {
    const json parsed = record::parseRecordText(text);
    // The null default makes an absent key fail is_string() just as a wrong type does, so the
    // reads below find two strings.
    if (parsed.is_object() && parsed.value("username", json()).is_string() &&
        parsed.value("password", json()).is_string()) {
      result = Credential(parsed["username"].get<std::string>(),
                          parsed["password"].get<std::string>());
    }
  } catch (const RecordError&) {
  }
  // Reached after a RecordError too, since the handler swallows it and leaves result empty.
  wipeSecret(text);
  return result;
}

bool SecretServiceBackend::clear() {
  if (!loaded()) return false;
  GError* error = nullptr;
  lib_->clear(&lib_->schema, nullptr, &error, KIND_ATTRIBUTE, KIND_VALUE, nullptr);
  // False from the call itself only means there was nothing to remove.
  return !lib_->failed(error);
}

#else  // built without the libsecret headers: no keyring at all

// Still a complete type, so lib_ is made and destroyed the same way in both builds.
struct SecretServiceBackend::Library {};

SecretServiceBackend::SecretServiceBackend() : lib_(std::make_unique<Library>()) {}
SecretServiceBackend::~SecretServiceBackend() = default;
bool SecretServiceBackend::loaded() const { return false; }
bool SecretServiceBackend::answers() { return false; }
bool SecretServiceBackend::save(const std::string&, const std::string&) { return false; }
std::optional<Credential> SecretServiceBackend::load() { return std::nullopt; }
bool SecretServiceBackend::clear() { return false; }

#endif

}  // namespace tessaland
