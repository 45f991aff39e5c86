// The kill test's client: syncs to the test server and applies its own bundle back, over and over, until it is
// killed. Arguments: user folder, service address, content folder.

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/tree.h"
#include "services/credential_store.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/services.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: net_child USER_DIR BASE_URL CONTENT_DIR\n");
        return 2;
    }
    Tree tree;
    ServicesOptions o;
    o.user_dir = argv[1];
    o.content_dir = argv[3];
    o.network = true;
    o.net.base_url = argv[2];
    o.net.credentials = std::make_shared<MemoryCredentials>();
    o.net.timeout_ms = 2000;
    Services services(o);
    Net& net = *Net::get();
    // Bounded: a child that nobody kills ends by itself.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int phase = 0; std::chrono::steady_clock::now() < end;) {
        tree.frame(0.016);
        if (!net.syncing() && net.refresh_done()) {
            if (++phase % 2) {
                Profile::get()->save();
                net.sync(true, true);
            } else {
                net.apply_bundle(net.bundle());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
