#pragma once
// Everything the rest of the system calls in veskfs: the card's MBR placement, the
// object store, path reading, writing, the mount, and the volume they all work on.
#include "fs/current_users.h"
#include "fs/fs_read.h"
#include "fs/fs_write.h"
#include "fs/mbr.h"
#include "fs/object_store.h"
#include "fs/root_history.h"
#include "fs/storage_mount.h"
#include "fs/volume.h"
