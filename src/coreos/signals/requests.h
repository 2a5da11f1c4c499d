#pragma once

// The pipes between the helper and the other threads. A request is smaller than PIPE_BUF, so it is written whole.

#include "sslss.h"

namespace vornik::core {

inline constexpr int kReadEnd = 0;
inline constexpr int kWriteEnd = 1;

/** A request with all other bytes zero. */
sslssreq new_request(u32 type);

bool open_pipe(i32 (&ends)[2]);
bool close_pipe(const i32 (&ends)[2]);

/** These two carry on when interrupted. */
bool write_request(i32 descriptor, const sslssreq& request);
bool read_request(i32 descriptor, sslssreq& request);

/** Async-signal-safe. Sets errno when it fails. */
bool send_to_helper(const sslssreq& request);

/** Closes the service's pipe as soon as nobody is writing to it. */
bool close_service_pipe();

}  // namespace vornik::core
