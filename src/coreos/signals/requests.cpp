#include "src/coreos/signals/requests.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "src/coreos/signals/actions.h"
#include "ssosw.h"

constinit i32 sslssfd[2]{-1, -1};

namespace vornik::core {
namespace {

// A handler may be about to forward a signal while another thread stops the service.
constinit std::atomic<u32> senders = 0;

}  // namespace

sslssreq new_request(u32 type) {
  sslssreq request;
  std::memset(&request, 0, sizeof request);
  request.type = type;
  return request;
}

bool open_pipe(i32 (&ends)[2]) {
  if (ssOswPipe(ends) != 0) return false;
  for (const i32 end : ends) fcntl(end, F_SETFD, FD_CLOEXEC);
  return true;
}

bool close_pipe(const i32 (&ends)[2]) {
  const bool closed_write_end = ssOswClose(ends[kWriteEnd]) == 0;
  return ssOswClose(ends[kReadEnd]) == 0 && closed_write_end;
}

bool write_request(i32 descriptor, const sslssreq& request) {
  return TEMP_FAILURE_RETRY(write(descriptor, &request, sizeof request)) == sizeof request;
}

bool read_request(i32 descriptor, sslssreq& request) {
  auto* bytes = reinterpret_cast<u8*>(&request);
  for (size_t have = 0; have < sizeof request;) {
    const ssize_t got = TEMP_FAILURE_RETRY(read(descriptor, bytes + have, sizeof request - have));
    if (got <= 0) return false;
    have += got;
  }
  return true;
}

bool send_to_helper(const sslssreq& request) {
  const MaskGuard uninterrupted{asynchronous_signals()};
  ++senders;
  const bool sent = write_request(std::atomic_ref{sslssfd[kWriteEnd]}.load(), request);
  --senders;
  return sent;
}

bool close_service_pipe() {
  const i32 ends[2]{std::atomic_ref{sslssfd[kReadEnd]}.exchange(-1), std::atomic_ref{sslssfd[kWriteEnd]}.exchange(-1)};
  while (senders != 0) sched_yield();
  return close_pipe(ends);
}

}  // namespace vornik::core
