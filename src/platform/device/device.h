// The device module: what the game asks of the machine it runs on.
//
//   reachability.h        whether the device has a link that could reach the internet
//   vibration.h           a short buzz, through a handler the front end installs
//   device_identifier.h   a string that stays the same for this machine
//   md5.h                 MD5 digests, for showing the identifier without showing it
//   utf16.h               UTF-8 <-> UTF-16, for typed text that advances a unit at a time
//
// Include policy: code outside the module includes this header or any one
// header it lists; each stands alone. OpenSSL and the system's network
// headers appear only in the module's .cpp files. Inside the module a file
// includes exactly the headers it uses, never this one. C++ names are snake_case.
#pragma once

#include "platform/device/device_identifier.h"
#include "platform/device/md5.h"
#include "platform/device/reachability.h"
#include "platform/device/utf16.h"
#include "platform/device/vibration.h"
