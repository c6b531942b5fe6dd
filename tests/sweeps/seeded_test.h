// The fixture of the sweeps that leave their course to chance.
#pragma once

#include <random>

#include "devhost/libs/file_system.h"
#include "devhost/services/transfer/group_space.h"
#include "host/group_share.h"
#include "tests/support/host_test.h"

class SeededTest : public PluginTest {
 protected:
  // Each seed gets a client and files of its own. The first that fails ends the sweep.
  void ForEachSeed(uint32_t count, const std::function<void()>& run) {
    for (uint32_t seed = 1; seed <= count && !HasFailure(); ++seed) {
      std::cout << "seed " << seed << std::endl;  // Beforehand, since a crash prints no trace.
      SCOPED_TRACE("seed " + std::to_string(seed));
      m_random.seed(seed);
      create_directories(Chosen());
      The<FileSystem>().SetRoot(kReceivedFilesRoot, Chosen());
      run();
      for (const SharedFile& file : The<GroupSpace>().Files()) The<GroupSpace>().Remove(file);
      Restart(kAlice);
      ExpectNothingOutsideChosen();
      remove_all(Chosen());
    }
  }

  // The library's distributions would give other numbers with another compiler.
  size_t Below(size_t limit) { return m_random() % limit; }
  bool OneIn(size_t times) { return Below(times) == 0; }
  decltype(auto) Pick(auto& choices) { return choices[Below(std::size(choices))]; }

  // Where the user saves files. It lies deep, so that whatever climbs out of it is found.
  std::filesystem::path Chosen() const { return Path(L"a\\b\\c\\chosen"); }

  // No two have the same bytes, or the server would know them already.
  std::filesystem::path NewFile(const std::filesystem::path& name, uint64_t size) {
    ++m_fileCount;
    return WriteNoise(m_sources.Path() / std::to_wstring(m_fileCount) / name, size, m_fileCount);
  }
  // The id is not left to the host's own chance: it decides the order of the downloads.
  SharedFile Share(const std::filesystem::path& file, const CZQStringW& folder = L"/") {
    const CZQStringW id = CZQStringW::Format(L"file-%04u", ++m_fileCount);
    return The<GroupSpace>().Share(file, {.folder = folder, .id = id}).value();
  }

  static std::vector<Bag> UnfinishedTasks() {
    const Bag list = Bag::Create();
    The<Core>().Notify(&IGroupShareExt::GetTaskList, kGroupUin, list);
    return list.GetArray("taskArray").Bags();
  }
  static void AwaitAllTasks() {
    The<Loop>().Advance(kStartMs);
    The<Loop>().RunUntil([] { return UnfinishedTasks().empty(); });
    for (const Bag& task : UnfinishedTasks()) {
      ADD_FAILURE() << "task " << task.GetDWord("taskId") << " is stuck in state "
                    << task.GetInt("taskState");
    }
  }

 private:
  // By then a request has become a task.
  static constexpr uint64_t kStartMs = 500;

  void ExpectNothingOutsideChosen() const {
    for (auto folder = Chosen(); folder != Path().parent_path(); folder = folder.parent_path()) {
      for (const auto& entry : std::filesystem::directory_iterator(folder.parent_path())) {
        EXPECT_EQ(entry.path(), folder) << "written outside the chosen folder";
      }
    }
  }

  const TempFolder m_sources;
  std::mt19937 m_random;
  uint32_t m_fileCount = 0;
};
