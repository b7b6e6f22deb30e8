#pragma once

#include "tests/support/TempDir.h"

#include <sched.h>
#include <string>
#include <utility>
#include <vector>

namespace capsilo::test {

// Moves the process into network and mount namespaces of its own, with the
// loopback up; false when it cannot (the tests then skip).
inline bool enterOwnNetworkAndMounts()
{
    int status = -1;
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0)
        runCommand("ip link set lo up && mount --make-rprivate /", &status);
    return status == 0;
}

// A certificate authority of the test's own, made with openssl in dir
// (ca.pem), and for each (name, subjectAltName) a key and a certificate it
// signed (name.key, name.pem); a name whose alternative is empty gets a
// self-signed certificate for localhost instead. Then, in the calling
// process's own mount namespace, the system's authorities are that one
// (a bind mount over /etc/ssl/certs). False when a step failed.
inline bool makeTestAuthority(
    const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& names)
{
    const std::string d = dir.path().string();
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    std::string script = "cd " + d + " && openssl req -x509" + key
        + "-keyout ca.key -out ca.pem -days 2 -subj '/CN=Test CA' 2>/dev/null";
    for (const auto& [name, alternative] : names) {
        if (alternative.empty()) {
            script += " && openssl req -x509" + key + "-keyout " + name + ".key -out " + name
                + ".pem -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 2>/dev/null";
            continue;
        }
        writeFile(dir / (name + ".ext"), "subjectAltName=" + alternative + "\n");
        script += " && openssl req" + key + "-keyout " + name + ".key -out " + name + ".csr -subj /CN=" + name
            + " 2>/dev/null && openssl x509 -req -in " + name
            + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial" + " -days 2 -extfile " + name + ".ext -out "
            + name + ".pem 2>/dev/null";
    }
    script += " && mkdir authorities && cp ca.pem authorities/ && openssl rehash authorities"
              " && mount --bind authorities /etc/ssl/certs";
    int status = -1;
    runCommand(script, &status);
    return status == 0;
}

} // namespace capsilo::test
