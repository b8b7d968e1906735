// The floor for the generator's benchmark: only the work no implementation can
// avoid. For each area directory below ROOT/c/FILES: read its FILES.BBS, list
// the directory once, stat every listed file, write as many bytes as the list
// holds to a new file made durable (fsync) before it could replace the list,
// and as many again to one master file list for the whole run.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_floor ROOT\n");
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

  std::vector<char> buffer(1 << 18);
  const std::string masterPath = std::string(argv[1]) + "/floor-master.tmp";
  const int master = open(masterPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  unsigned long long listed = 0, found = 0, bytes = 0;
  for (const std::string& area : areas) {
    std::string list;
    const int in = open((area + "/FILES.BBS").c_str(), O_RDONLY);
    if (in < 0) continue;
    for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) > 0;) list.append(buffer.data(), static_cast<std::size_t>(n));
    close(in);

    DIR* dir = opendir(area.c_str());
    std::size_t names = 0;
    while (dir && readdir(dir)) ++names;
    if (dir) closedir(dir);

    const int dirFd = open(area.c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t start = 0;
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
    for (std::size_t done = 0; done < list.size();) {
      const ssize_t n = write(fd, list.data() + done, list.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    fsync(fd);
    close(fd);
    unlink(out.c_str());
    for (std::size_t done = 0; done < list.size();) {
      const ssize_t n = write(master, list.data() + done, list.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes += list.size();
    (void)names;
  }
  close(master);
  unlink(masterPath.c_str());
  std::printf("floor: %zu areas, %llu entries, %llu found, %llu bytes\n", areas.size(), listed, found, bytes);
  return 0;
}
