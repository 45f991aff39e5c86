/*
 * Files short text secrets with libsecret, one item per key under a shared schema. Each public
 * method first checks for a session bus, then makes one blocking call and reduces its GError to a
 * plain result. Nothing is cached between calls.
 */
#include "engine/platform/keyring.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace {

// Built on the first call and kept for the program's life, since libsecret takes it by pointer.
const SecretSchema* schema() {
    static const SecretSchema s = [] {
        SecretSchema v{};
        v.name = "org.korvelin.Account";
        // Without flags the schema name takes part in matching, so renaming it would hide the
        // items already stored.
        v.flags = SECRET_SCHEMA_NONE;
        // The list ends at the first attribute without a name, which value-initialisation left there.
        v.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return v;
    }();
    return &s;
}

// Without a session bus libsecret would try to start one, which can hang a program without a desktop.
bool has_session_bus() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

} // namespace

bool Keyring::available() {
    if (!has_session_bus())
        return false;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "key", "korvelin-probe", nullptr);
    if (found)
        secret_password_free(found);
    // A probe that finds nothing leaves error null, so an empty keyring still counts as available.
    bool ok = error == nullptr;
    if (error)
        g_error_free(error);
    return ok;
}

bool Keyring::store(std::string_view key, std::string_view label, std::string_view secret) {
    if (!has_session_bus())
        return false;
    std::string k(key), l(label), s(secret);
    GError* error = nullptr;
    // An item with the same key is replaced, not added beside the old one.
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, l.c_str(), s.c_str(), nullptr, &error,
                                             "key", k.c_str(), nullptr);
    bool failed = error != nullptr;
    if (error)
        g_error_free(error);
    return ok && !failed;
}

std::optional<std::string> Keyring::lookup(std::string_view key) {
    if (!has_session_bus())
        return std::nullopt;
    std::string k(key);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
    if (error)
        g_error_free(error);
    if (!found)
        return std::nullopt;
    std::string out(found);
    secret_password_free(found);
    return out;
}

bool Keyring::clear(std::string_view key) {
    if (!has_session_bus())
        return false;
    std::string k(key);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "key", k.c_str(), nullptr);
    // The call itself also returns false when there was nothing to remove, so success is read from
    // error alone.
    bool ok = error == nullptr;
    if (error)
        g_error_free(error);
    return ok;
}
