// Where the single-instance lock may live: a folder of this user's that no
// one else can write, so no other user can take or block the lock.
#pragma once
#include <string>

// XDG_RUNTIME_DIR when it is such a folder and its owner may read, write and
// search it, otherwise TMPDIR's (or /tmp's) "shooter-UID", made with mode 0700,
// whatever the umask, when missing, and set to 0700 when found without any of
// its owner's three bits.
// Returns an open descriptor of the folder and its path in *path; -1 when
// there is no such folder, with the reason in *why. *note tells why
// XDG_RUNTIME_DIR was passed over, when it was set.
int OpenLockFolder(std::string* path, std::string* why, std::string* note);
