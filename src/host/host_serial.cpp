// Serial ports attached to host descriptors (ptys, sockets, files).
#include "host/host_serial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace okb {

namespace {

constexpr int kConnectTimeoutMs = 10000;

void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what a non-blocking descriptor holds: the count, 0 for nothing now, -1 when the far
// end is gone (end of file, or a pseudo-terminal whose far end is closed).
int ReadAvailable(int fd, uint8_t* bytes, int size) {
  for (;;) {
    ssize_t got = read(fd, bytes, static_cast<size_t>(size));
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
  }
}

// Writes everything, waiting at most `timeoutMs` for the descriptor to take it.
bool WriteAll(int fd, const uint8_t* bytes, int count, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (count > 0) {
    ssize_t wrote = send(fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    if (wrote < 0 && errno == ENOTSOCK) wrote = write(fd, bytes, static_cast<size_t>(count));
    if (wrote > 0) {
      bytes += wrote;
      count -= static_cast<int>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait = {fd, POLLOUT, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
  return true;
}

speed_t TermiosSpeed(uint32_t speed) {
  switch (speed) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 134:
      return B134;
    case 150:
      return B150;
    case 200:
      return B200;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    default:
      return B0;
  }
}

// Raw bytes in both directions with the port's frame: speed, data bits, parity, stop bits.
bool ApplyLineSettings(int fd, const LineSettings& settings) {
  termios line;
  if (tcgetattr(fd, &line) != 0) return false;
  cfmakeraw(&line);
  speed_t speed = TermiosSpeed(settings.speed);
  if (speed == B0 || cfsetispeed(&line, speed) != 0 || cfsetospeed(&line, speed) != 0) return false;
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  line.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  line.c_cflag |= kSizes[settings.dataBits - 5] | CLOCAL | CREAD;
  switch (settings.parity) {
    case 1:
      line.c_cflag |= PARENB | PARODD;
      break;
    case 2:
      line.c_cflag |= PARENB;
      break;
    case 3:
      line.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case 4:
      line.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  if (settings.stopBits != 0) line.c_cflag |= CSTOPB;
  // With PE a byte that arrives with a parity error reads as 0.
  if (settings.checkParity && settings.parity != 0) line.c_iflag |= INPCK;
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &line) == 0;
}

// A serial device: the modem lines come from the device when it has them.
class DeviceLink : public SerialLink {
 public:
  explicit DeviceLink(std::string path) : path_(std::move(path)) {}
  ~DeviceLink() override { Close(); }

  LinkOpen Open(const LineSettings& settings) override {
    fd_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return LinkOpen::kUnavailable;
    if (!ApplyLineSettings(fd_, settings)) {
      CloseDescriptor(fd_);
      return LinkOpen::kRefused;
    }
    int dtrRts = TIOCM_DTR | (settings.raiseRts ? TIOCM_RTS : 0);
    ioctl(fd_, TIOCMBIS, &dtrRts);
    if (!settings.raiseRts) {
      int rts = TIOCM_RTS;
      ioctl(fd_, TIOCMBIC, &rts);
    }
    lost_ = false;
    return LinkOpen::kOpened;
  }

  // Output drains first; then the control lines drop.
  void Close() override {
    if (fd_ < 0) return;
    tcdrain(fd_);
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
    CloseDescriptor(fd_);
  }

  int WaitDescriptor() const override { return lost_ ? -1 : fd_; }

  int Receive(uint8_t* bytes, int size) override {
    int got = ReadAvailable(fd_, bytes, size);
    if (got < 0) lost_ = true;
    return got;
  }

  bool Send(const uint8_t* bytes, int count, int timeoutMs) override {
    return fd_ >= 0 && WriteAll(fd_, bytes, count, timeoutMs);
  }

  bool Connected() override { return fd_ >= 0 && !lost_; }

  // A device without modem lines (a pseudo-terminal, say) is taken as always ready.
  ModemLines Lines() override {
    int status = 0;
    if (!Connected()) return {false, false, false};
    if (ioctl(fd_, TIOCMGET, &status) != 0) return {true, true, true};
    return {(status & TIOCM_CTS) != 0, (status & TIOCM_DSR) != 0, (status & TIOCM_CAR) != 0};
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> lost_{false};
};

// A connected socket; the far end is there until it closes. The port's thread receives and
// may drop or take a connection while the interpreter sends: the lock keeps a descriptor from
// being closed (and its number reused) under a send.
class SocketLink : public SerialLink {
 public:
  ~SocketLink() override { CloseDescriptor(socket_); }

  void Close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseDescriptor(socket_);
  }
  int WaitDescriptor() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_;
  }
  int Receive(uint8_t* bytes, int size) override {
    int got = ReadAvailable(SocketLink::WaitDescriptor(), bytes, size);
    if (got < 0) Close();
    return got;
  }
  bool Send(const uint8_t* bytes, int count, int timeoutMs) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ >= 0 && WriteAll(socket_, bytes, count, timeoutMs);
  }
  bool Connected() override { return SocketLink::WaitDescriptor() >= 0; }

 protected:
  void Adopt(int socket) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard<std::mutex> lock(mutex_);
    CloseDescriptor(socket_);
    socket_ = socket;
  }

 private:
  mutable std::mutex mutex_;
  int socket_ = -1;
};

class TcpLink : public SocketLink {
 public:
  TcpLink(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {}

  LinkOpen Open(const LineSettings&) override {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0) return LinkOpen::kNoAnswer;
    for (addrinfo* at = found; at != nullptr && !Connected(); at = at->ai_next) {
      int fd =
          socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
      if (fd < 0) continue;
      if (connect(fd, at->ai_addr, at->ai_addrlen) == 0 || ConnectFinishes(fd)) {
        Adopt(fd);
      } else {
        close(fd);
      }
    }
    freeaddrinfo(found);
    return Connected() ? LinkOpen::kOpened : LinkOpen::kNoAnswer;
  }

 private:
  static bool ConnectFinishes(int fd) {
    if (errno != EINPROGRESS) return false;
    pollfd wait = {fd, POLLOUT, 0};
    if (poll(&wait, 1, kConnectTimeoutMs) != 1) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }

  std::string host_;
  std::string port_;
};

// One client at a time on a loopback listening socket; while none is there the port waits
// for one.
class ListenLink : public SocketLink {
 public:
  explicit ListenLink(int listener) : listener_(listener) {}
  ~ListenLink() override { CloseDescriptor(listener_); }

  LinkOpen Open(const LineSettings&) override { return LinkOpen::kOpened; }
  int WaitDescriptor() const override {
    int client = SocketLink::WaitDescriptor();
    return client >= 0 ? client : listener_;
  }
  int Receive(uint8_t* bytes, int size) override {
    if (SocketLink::WaitDescriptor() >= 0) return SocketLink::Receive(bytes, size);
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) Adopt(client);
    return 0;
  }

 private:
  int listener_;
};

// The near end of a pseudo-terminal; its far end is there while something holds it open.
class PtyLink : public SerialLink {
 public:
  explicit PtyLink(int master) : master_(master) {}
  ~PtyLink() override { CloseDescriptor(master_); }

  LinkOpen Open(const LineSettings& settings) override {
    return ApplyLineSettings(master_, settings) ? LinkOpen::kOpened : LinkOpen::kRefused;
  }
  // What the far end has not read yet stays for it; what it sent and nobody read is dropped.
  void Close() override { tcflush(master_, TCIFLUSH); }
  int WaitDescriptor() const override { return master_; }
  int Receive(uint8_t* bytes, int size) override { return ReadAvailable(master_, bytes, size); }
  bool Send(const uint8_t* bytes, int count, int timeoutMs) override {
    return Connected() && WriteAll(master_, bytes, count, timeoutMs);
  }
  bool Connected() override {
    pollfd state = {master_, 0, 0};
    return poll(&state, 1, 0) >= 0 && (state.revents & POLLHUP) == 0;
  }

 private:
  int master_;
};

}  // namespace

std::unique_ptr<SerialLink> MakeDeviceLink(std::string path) {
  return std::make_unique<DeviceLink>(std::move(path));
}

std::unique_ptr<SerialLink> MakeTcpLink(std::string host, std::string port) {
  return std::make_unique<TcpLink>(std::move(host), std::move(port));
}

std::unique_ptr<SerialLink> MakeListenLink(int port, std::string* message) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int on = 1;
  if (listener < 0 || setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0) {
    *message = std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + ": " +
               std::strerror(errno);
    if (listener >= 0) close(listener);
    return nullptr;
  }
  return std::make_unique<ListenLink>(listener);
}

std::unique_ptr<SerialLink> MakePtyLink(std::string* name) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
    if (master >= 0) close(master);
    return nullptr;
  }
  *name = ptsname(master);
  termios line;
  if (tcgetattr(master, &line) == 0) {
    cfmakeraw(&line);
    tcsetattr(master, TCSANOW, &line);
  }
  return std::make_unique<PtyLink>(master);
}

}  // namespace okb
