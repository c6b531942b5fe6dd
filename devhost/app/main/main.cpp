// stashbay-host: the development host as a console program.
#include <algorithm>

#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/libs/hash.h"

namespace devhost {
namespace {

// What wmain returns, so that a script can tell a wrong command line from a command that failed.
enum ExitCode { kDone = 0, kFailed = 1, kBadUsage = 2 };

// A row of the table that both the help and the dispatch read, so a command added there shows up
// in both.
struct Command {
  LPCWSTR name;
  LPCWSTR arguments;
  LPCWSTR summary;
  // Called with the options and the command's name already taken, so only the command's own words
  // are left.
  void (*run)(const HostOptions&, Arguments&);
};

constexpr Command kCommands[] = {
    // clang-format off
    {L"tour", L"", L"show and verify each feature once, in a home of its own", TourCommand},
    {L"classes", L"", L"create and release each class of the DLL", ClassesCommand},
    {L"upload", L"FILE...", L"share the files in the group", UploadCommand},
    {L"offer", L"FILE NAME...", L"have another member share FILE under each NAME", OfferCommand},
    {L"list", L"", L"list the group's files: size, name", ListCommand},
    {L"download", L"--to DIR [NAME...]", L"download the named files, or all", DownloadCommand},
    {L"revoke", L"NAME", L"revoke the file from the menu of its message", RevokeCommand},
    {L"fetch", L"URL FILE", L"download over HTTP through the COM download manager", FetchCommand},
    {L"page", L"[--disk] [--url URL]", L"stand for the cloud (or disk) page: reads [\"Function\", arg, ...] lines", PageCommand},
    {L"doc", L"FILE", L"send FILE as an online document", DocCommand},
    // clang-format on
};

// Plain text that nothing ties to TakeOptions: an option added or changed there has to be
// described here too.
constexpr wchar_t kOptionsHelp[] =
    LR"(usage: ./run host [OPTIONS] COMMAND

options:
  --x86          run the 32-bit product (default: the 64-bit build)
  --home DIR     group space, storage and resume records (default: build/home)
  --user UIN     who is logged in: 10001 Alice (default), 10002 Bob, 10003 Carol, the group's owner
  --rate BYTES   limit each transfer to so many bytes a second
  --log          copy the plug-in's log to standard error
  --help         this text

commands:)";

void PrintHelp() {
  console::Line(kOptionsHelp);
  for (const Command& command : kCommands) {
    // The width of 30 is a minimum: a longer name with its arguments is not cut but pushes its
    // summary to the right.
    console::Line(CZQStringW::Format(
        L"  %-30s %s", CZQStringW(command.name) + L" " + command.arguments, command.summary));
  }
}

// Whether a file can be made in the folder, which is what a home is for.
bool TakesFiles(const std::filesystem::path& folder) {
  const auto probe = folder / (L"probe-" + Util::Encode::Encode16(RandomBytes(8))).View();
  // CREATE_NEW fails on a name that exists, so no file of the user's is touched, and closing the
  // handle deletes the probe.
  const HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  return made != INVALID_HANDLE_VALUE && CloseHandle(made);
}

// Refused before the host starts on it, as every command would fail later and for another reason.
// A home that is not there yet is judged by the nearest folder above it that is, where it is made.
std::filesystem::path HomeAt(const CZQStringW& given) {
  const std::filesystem::path home = CallersPath(given);
  std::filesystem::path there = home;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  // Climbs until something exists or only the root is left. For D:\a\b\c where only D:\a exists,
  // it stops at D:\a.
  while ((attributes = GetFileAttributesW(there.c_str())) == INVALID_FILE_ATTRIBUTES &&
         there.has_relative_path()) {
    there = there.parent_path();
  }
  const auto refuse = [&](LPCWSTR why) { throw UsageError{L"--home " + given + L": " + why}; };
  // Must come before the directory check: INVALID_FILE_ATTRIBUTES has every bit set and would pass
  // for a folder there. As refuse throws, the later checks can count on real attributes.
  if (attributes == INVALID_FILE_ATTRIBUTES) refuse(L"its drive does not exist");
  // Tells the folder that was given from one above it, so that the message blames the right one.
  const bool itself = there == home;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    refuse(itself ? L"it is a file, not a folder" : L"a file stands where its folder should be");
  }
  if (!TakesFiles(there)) {
    refuse(itself ? L"the folder cannot be written to" : L"its folder cannot be written to");
  }
  return home;
}

// Nothing when help was asked for.
std::optional<HostOptions> TakeOptions(Arguments& arguments) {
  // Two levels above the program's folder: a program in build/a/b gets build/home.
  HostOptions options{.home = ProgramFolder().parent_path().parent_path() / L"home"};
  // Handles the options in front of the command. Those after it, such as download's --to, are left
  // to the command.
  while (arguments.AtOption()) {
    // Ends the parsing at once, so whatever follows --help goes unread.
    if (arguments.TakeFlag(L"--help")) return std::nullopt;
    if (const auto home = arguments.TakeOption(L"--home")) {
      options.home = HomeAt(*home);
    } else if (const auto user = arguments.TakeNumberOption(L"--user", 1, MAXDWORD)) {
      // The range above ends at MAXDWORD, so the cast loses nothing.
      options.user = static_cast<DWORD>(*user);
    } else if (const auto rate = arguments.TakeNumberOption(L"--rate", 1, MAXDWORD)) {
      options.rate = *rate;
    } else if (arguments.TakeFlag(L"--log")) {
      options.echoLog = true;
    } else {
      throw UsageError{L"unknown option '" + arguments.Take(L"an option") + L"'"};
    }
  }
  return options;
}

// The arguments are used up from the front: first the options, then the command's name, then what
// the command itself takes. The order of these calls therefore matters.
void Run(Arguments arguments) {
  const auto options = TakeOptions(arguments);
  // Comes before the command is taken, so --help needs no command after it.
  if (!options) return PrintHelp();
  const CZQStringW name = arguments.Take(L"a command");
  const auto* command =
      std::ranges::find_if(kCommands, [&](const Command& known) { return name == known.name; });
  if (command == std::end(kCommands)) throw UsageError{L"unknown command '" + name + L"'"};
  command->run(*options, arguments);
  // Leaves a progress text that is still drawn as a line of its own. When the command throws this
  // is skipped, and console::Error does it instead.
  console::EndProgress();
}

}  // namespace
}  // namespace devhost

// Turns each way a run can end into an exit code. A usage error adds a pointer to the help and
// returns 2. A Failure or a standard exception prints its message and falls out of the handlers to
// the return of 1 at the end.
int wmain(int argc, wchar_t** argv) {
  using namespace devhost;
  try {
    Run({argc, argv});
    return kDone;
  } catch (const UsageError& error) {
    console::Error(error.message + L"; see ./run host --help");
    return kBadUsage;
  } catch (const Failure& failure) {
    console::Error(failure.message);
  } catch (const std::exception& error) {
    // The narrow text of the exception is taken as UTF-8.
    console::Error(Util::Convert::Utf8ToWS(error.what()));
  }
  return kFailed;
}
