#include "services/credential_store.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/saved_file.h"
#include "engine/platform/keyring.h"

namespace {

Json to_json(const Credentials& c) {
    return {{"secret", c.secret}, {"recovery", c.recovery}};
}

std::optional<Credentials> from_json(const Json& v) {
    if (!v.is_object())
        return std::nullopt;
    return Credentials{json::get_string(v, "secret", ""), json::get_string(v, "recovery", "")};
}

std::string keyring_key(std::string_view id) {
    // One data folder is one player; its path keeps two installations of one user apart.
    return Files::user_dir() + "#" + std::string(id);
}

// The accounts of the file, under the rule of every saved file: one that cannot be used is moved to its .bad copy
// (still only the user's to read) and an empty table takes its place. Nothing when it could not be moved: then it
// is not written over, or the other accounts' secrets would be gone.
std::optional<Json> read_file() {
    Json all = Json::object();
    auto use = [&all](std::string_view text) {
        std::optional<Json> parsed = json::parse(text);
        if (!parsed || !parsed->is_object())
            return false;
        all = std::move(*parsed);
        return true;
    };
    SavedFile::Load load = SavedFile::load(FileCredentials::FILE_NAME, FileCredentials::MAX_BYTES, "Net", use,
                                           SavedFile::Keep::Move, true);
    if (load == SavedFile::Load::NotKept)
        return std::nullopt;
    return all;
}

bool write_file(const Json& all) {
    std::string err = Files::write_user(FileCredentials::FILE_NAME, json::dump_compact(all), true);
    if (!err.empty())
        Log::error("Net: không ghi được " + std::string(FileCredentials::FILE_NAME) + ": " + err);
    return err.empty();
}

} // namespace

std::unique_ptr<CredentialStore> CredentialStore::desktop() {
    if (Keyring::available())
        return std::make_unique<KeyringCredentials>();
    Log::warn(std::string("Net: không có keyring; thông tin tài khoản được giữ trong tệp riêng ") +
              std::string(FileCredentials::FILE_NAME) + " (chỉ người dùng này đọc được)");
    return std::make_unique<FileCredentials>();
}

bool MemoryCredentials::save(std::string_view id, const Credentials& credentials) {
    if (refuse_writes)
        return false;
    _entries.insert_or_assign(std::string(id), credentials);
    return true;
}

std::optional<Credentials> MemoryCredentials::load(std::string_view id) {
    auto it = _entries.find(id);
    if (it == _entries.end())
        return std::nullopt;
    return it->second;
}

bool MemoryCredentials::remove(std::string_view id) {
    auto it = _entries.find(id);
    if (it != _entries.end())
        _entries.erase(it);
    return true;
}

bool FileCredentials::save(std::string_view id, const Credentials& credentials) {
    std::optional<Json> all = read_file();
    if (!all) {
        Log::error(std::string("Net: ") + std::string(FILE_NAME) + " hỏng chưa giữ lại được; không ghi đè");
        return false;
    }
    (*all)[std::string(id)] = to_json(credentials);
    return write_file(*all);
}

std::optional<Credentials> FileCredentials::load(std::string_view id) {
    std::optional<Json> all = read_file();
    if (!all)
        return std::nullopt;
    auto it = all->find(std::string(id));
    return it == all->end() ? std::nullopt : from_json(*it);
}

bool FileCredentials::remove(std::string_view id) {
    std::optional<Json> all = read_file();
    if (!all)
        return false;
    if (!all->contains(std::string(id)))
        return true;
    all->erase(std::string(id));
    if (all->empty())
        return Files::remove_user(FILE_NAME);
    return write_file(*all);
}

bool KeyringCredentials::save(std::string_view id, const Credentials& credentials) {
    if (Keyring::store(keyring_key(id), "Korvelin: tài khoản " + std::string(id),
                       json::dump_compact(to_json(credentials)))) {
        // An older copy in the file (from a session without a keyring) must not outlive this one.
        _file.remove(id);
        return true;
    }
    Log::warn(std::string("Net: keyring không nhận; thông tin tài khoản được giữ trong tệp riêng ") +
              std::string(FileCredentials::FILE_NAME));
    return _file.save(id, credentials);
}

std::optional<Credentials> KeyringCredentials::load(std::string_view id) {
    std::optional<std::string> text = Keyring::lookup(keyring_key(id));
    std::optional<Json> parsed = text ? json::parse(*text) : std::nullopt;
    std::optional<Credentials> found = parsed ? from_json(*parsed) : std::nullopt;
    return found ? found : _file.load(id);
}

bool KeyringCredentials::remove(std::string_view id) {
    bool from_file = _file.remove(id);
    return Keyring::clear(keyring_key(id)) && from_file;
}
