#pragma once
// Advisory write locks on a whole file (fcntl record locks, which network
// file systems honour too). A lock belongs to the open file it was taken
// on, not to the process: closing another descriptor of the same file keeps
// it, and a second open of the file (in this program or another) is refused
// it. It ends when its descriptor is closed or the process dies.
namespace kwz {

enum class LockTry {
  Taken,          // the lock is held now
  HeldElsewhere,  // another open file holds it
  Unsupported,    // the file system keeps no locks
};

LockTry TryLockFile(int fd);

}  // namespace kwz
