#pragma once
// Where the online account's two credentials (the secret that proves the account id, and the recovery code) are
// kept, filed under the account id, apart from the account file that holds everything else. The desktop store
// uses the user's keyring when one answers and otherwise a file only the user may read; tests use the memory
// store.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Credentials {
    std::string secret;
    std::string recovery;
    bool operator==(const Credentials&) const = default;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Replaces whatever was filed under id; false when the store could not keep it.
    virtual bool save(std::string_view id, const Credentials& credentials) = 0;
    // nullopt when nothing is filed under id or the store cannot be read.
    virtual std::optional<Credentials> load(std::string_view id) = 0;
    // True when nothing is filed under id afterwards.
    virtual bool remove(std::string_view id) = 0;

    // The keyring when one answers now, else the private file of the user folder (with a warning in the log).
    static std::unique_ptr<CredentialStore> desktop();
};

// Keeps everything in memory; for tests, which may also make it refuse writes.
class MemoryCredentials : public CredentialStore {
public:
    bool save(std::string_view id, const Credentials& credentials) override;
    std::optional<Credentials> load(std::string_view id) override;
    bool remove(std::string_view id) override;

    // Every entry, by account id.
    const std::map<std::string, Credentials, std::less<>>& entries() const { return _entries; }
    // While set, save fails and keeps nothing.
    bool refuse_writes = false;

private:
    std::map<std::string, Credentials, std::less<>> _entries;
};

// One JSON file of mode 0600 in the user folder: {id: {secret, recovery}}. A file that cannot be used is kept as
// credentials.json.bad (mode 0600 too) before a new table is started; while it cannot be kept, nothing is written.
class FileCredentials : public CredentialStore {
public:
    static constexpr std::string_view FILE_NAME = "credentials.json";
    // A larger file is refused as damaged: an entry is some hundred bytes.
    static constexpr size_t MAX_BYTES = 256u << 10;

    bool save(std::string_view id, const Credentials& credentials) override;
    std::optional<Credentials> load(std::string_view id) override;
    bool remove(std::string_view id) override;
};

// The user's keyring, one item per account id; what the keyring refuses goes to the private file instead.
class KeyringCredentials : public CredentialStore {
public:
    bool save(std::string_view id, const Credentials& credentials) override;
    std::optional<Credentials> load(std::string_view id) override;
    bool remove(std::string_view id) override;

private:
    FileCredentials _file;
};
