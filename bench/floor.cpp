// The floor for the generator's benchmark: only the work no implementation can
// avoid. For each area directory below ROOT/c/FILES: read its FILES.BBS, list
// the directory once, stat every listed file, write as many bytes as the list
// holds to a new file made durable (fsync) before it could replace the list,
// and as many again to one master file list for the whole run.
//
// With THREADS above 1 the areas are shared out among that many threads, each
// doing the whole work of one area at a time: the same I/O, as parallel as it
// can be, the yardstick for mavik with MAVIK_THREADS at that number.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Totals {
  std::atomic<unsigned long long> listed{0};
  std::atomic<unsigned long long> found{0};
  std::atomic<unsigned long long> bytes{0};
};

void WriteAll(int fd, const std::string& data) {
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void DoArea(const std::string& area, int master, std::mutex& masterMutex, Totals& totals) {
  std::vector<char> buffer(1 << 18);
  std::string list;
  const int in = open((area + "/FILES.BBS").c_str(), O_RDONLY);
  if (in < 0) return;
  for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) > 0;) list.append(buffer.data(), static_cast<std::size_t>(n));
  close(in);

  DIR* dir = opendir(area.c_str());
  std::size_t names = 0;
  while (dir && readdir(dir)) ++names;
  if (dir) closedir(dir);

  const int dirFd = open(area.c_str(), O_RDONLY | O_DIRECTORY);
  std::size_t start = 0;
  unsigned long long listed = 0, found = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    const char first = list[start];
    if (first != ' ' && first != '-' && first != '\r' && first != '\n') {
      const std::size_t space = list.find_first_of(" \r\n", start);
      const std::string name = list.substr(start, space - start);
      struct stat info {};
      ++listed;
      if (fstatat(dirFd, name.c_str(), &info, 0) == 0) ++found;
    }
    start = end + 1;
  }
  close(dirFd);

  const std::string out = area + "/floor.tmp";
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  WriteAll(fd, list);
  fsync(fd);
  close(fd);
  unlink(out.c_str());
  {
    const std::lock_guard<std::mutex> lock(masterMutex);
    WriteAll(master, list);
  }
  totals.listed += listed;
  totals.found += found;
  totals.bytes += list.size();
  (void)names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bench_floor ROOT [THREADS]\n");
    return 2;
  }
  const int threads = argc == 3 ? std::atoi(argv[2]) : 1;
  if (threads < 1 || threads > 64) {
    std::fprintf(stderr, "bench_floor: THREADS is 1 to 64\n");
    return 2;
  }
  const std::string files = std::string(argv[1]) + "/c/FILES";
  DIR* top = opendir(files.c_str());
  if (!top) return 1;
  std::vector<std::string> areas;
  while (const dirent* entry = readdir(top)) {
    if (entry->d_name[0] != '.') areas.push_back(files + "/" + entry->d_name);
  }
  closedir(top);

  const std::string masterPath = std::string(argv[1]) + "/floor-master.tmp";
  const int master = open(masterPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::mutex masterMutex;
  Totals totals;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t at; (at = next++) < areas.size();) DoArea(areas[at], master, masterMutex, totals);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  close(master);
  unlink(masterPath.c_str());
  std::printf("floor: %zu areas, %llu entries, %llu found, %llu bytes (%d threads)\n", areas.size(),
              totals.listed.load(), totals.found.load(), totals.bytes.load(), threads);
  return 0;
}
