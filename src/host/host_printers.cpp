// Printers attached to host files or commands.
#include "host/host_printers.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace okb {

namespace {

// Bytes are handed on at each line end and whenever this many are waiting, so an error
// shows at the statement that printed the line.
constexpr size_t kFlushSize = 512;

// A write to a pipe whose command has stopped reading fails with EPIPE; the signal it would
// also raise is held back and taken here, so that it neither ends okbasic nor changes what the
// children of SHELL inherit.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, size_t count) {
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  ssize_t wrote = write(fd, bytes, count);
  int error = errno;
  if (wrote < 0 && error == EPIPE) {
    timespec none = {0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return wrote;
}

// Collects a job's bytes and writes them to a descriptor.
class BufferedPrinter : public PrinterDevice {
 public:
  int Put(uint8_t byte) override {
    if (fd_ < 0) {
      int status = StartJob();
      if (status != printer_status::kReady) return status;
    }
    pending_ += static_cast<char>(byte);
    if (byte == '\n' || pending_.size() >= kFlushSize) return Flush();
    return printer_status::kReady;
  }

  int EndJob() override {
    if (fd_ < 0) return printer_status::kReady;
    int status = Flush();
    close(fd_);
    fd_ = -1;
    int finished = FinishJob();
    return status != printer_status::kReady ? status : finished;
  }

 protected:
  // Opens the job's descriptor into fd_; a printer status.
  virtual int StartJob() = 0;
  // After the descriptor is closed: what became of the job.
  virtual int FinishJob() { return printer_status::kReady; }

  int fd_ = -1;

 private:
  // What could not be written is dropped; what was written before stays written.
  int Flush() {
    size_t done = 0;
    int status = printer_status::kReady;
    while (done < pending_.size()) {
      ssize_t wrote = WriteWithoutSigpipe(fd_, pending_.data() + done, pending_.size() - done);
      if (wrote > 0) {
        done += static_cast<size_t>(wrote);
      } else if (wrote < 0 && errno == EINTR) {
        continue;
      } else {
        status = wrote < 0 && errno == EPIPE ? printer_status::kTimeout : printer_status::kIoError;
        break;
      }
    }
    pending_.clear();
    return status;
  }

  std::string pending_;
};

class FilePrinter : public BufferedPrinter {
 public:
  explicit FilePrinter(std::function<std::string()> path) : path_(std::move(path)) {}
  ~FilePrinter() override { EndJob(); }

 private:
  int StartJob() override {
    std::string path = path_();
    if (path.empty()) return printer_status::kTimeout;
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0 ? printer_status::kReady : printer_status::kTimeout;
  }

  std::function<std::string()> path_;
};

class CommandPrinter : public BufferedPrinter {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
  ~CommandPrinter() override { EndJob(); }

 private:
  int StartJob() override {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return printer_status::kTimeout;
    pid_t child = fork();
    if (child < 0) {
      close(ends[0]);
      close(ends[1]);
      return printer_status::kTimeout;
    }
    if (child == 0) {
      dup2(ends[0], STDIN_FILENO);
      execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[0]);
    fd_ = ends[1];
    child_ = child;
    return printer_status::kReady;
  }

  int FinishJob() override {
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child_ = -1;
    bool succeeded = waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return succeeded ? printer_status::kReady : printer_status::kIoError;
  }

  std::string command_;
  pid_t child_ = -1;
};

}  // namespace

std::unique_ptr<PrinterDevice> MakeFilePrinter(std::function<std::string()> path) {
  return std::make_unique<FilePrinter>(std::move(path));
}

std::unique_ptr<PrinterDevice> MakeCommandPrinter(std::string command) {
  return std::make_unique<CommandPrinter>(std::move(command));
}

}  // namespace okb
