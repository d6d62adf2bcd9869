// The workbench as a user gets it: the Debian package the build makes (built
// once here, by cpack, into a scratch folder) is clean under lintian, holds
// the program under /usr with the desktop's files, each clean under its own
// validator; and the program installed into a scratch root, made read-only,
// started from another folder with a fresh home under Openbox on Xvfb, opens
// the file it is given, keeps the frame's place in the user's own folder, and
// is what the desktop (xdg-open) opens a pattern file with.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/program_version.h"
#include "tests/support/hang_cap.h"
#include "tests/support/xvfb_child.h"

namespace {

namespace fs = std::filesystem;

const char* const kMarker = "SORVEX_INSTALLED_CHILD";

const fs::path kBuild = fs::path(SORVEX_PROGRAM_DIR).parent_path();

struct Said {
    int code = -1;
    std::string text;  // standard output and error together
};

Said Shell(const std::string& command)
{
    Said said;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) said.text += buffer;
        const int status = pclose(p);
        said.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return said;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

bool Quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The test's folder, writable again and removed however the test ends.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        Quiet("chmod -R u+w " + Quoted(path));
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The package, made once for the whole test program in a scratch folder (the
// test program's own temporary folder, removed when it ends); its contents
// unpacked beside it.
struct Package {
    fs::path folder, deb, root;
    std::string made;  // what cpack said
};

const Package& ThePackage()
{
    static const Package package = [] {
        Package p;
        p.folder = fs::temp_directory_path() / ("sorvex-package-" + std::to_string(getpid()));
        fs::remove_all(p.folder);
        fs::create_directories(p.folder);
        const Said made = Shell("cpack -G DEB --config " + Quoted(kBuild / "CPackConfig.cmake") + " -B " + Quoted(p.folder));
        p.made = made.text;
        p.deb = p.folder / (std::string("sorvex_") + kProgramVersion + "_amd64.deb");
        p.root = p.folder / "contents";
        if (fs::exists(p.deb)) Shell("dpkg-deb -x " + Quoted(p.deb) + " " + Quoted(p.root));
        return p;
    }();
    return package;
}

void LintianReportsNoError(const Package& package)
{
    const Said said = Shell("lintian " + Quoted(package.deb));
    std::istringstream lines(said.text);
    std::string line;
    std::vector<std::string> errors;
    while (std::getline(lines, line)) {
        // What lintian reports goes into the test's output for the record.
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) std::cout << "lintian: " << line << "\n";
        if (line.rfind("E: ", 0) == 0) errors.push_back(line);
    }
    EXPECT_TRUE(errors.empty()) << said.text;
}

void HoldsTheProgramItsFolderAndTheDesktopsFilesUnderUsr(const Package& package)
{
    const fs::path usr = package.root / "usr";
    for (const char* file :
         {"bin/sorvex", "lib/sorvex/qnn.msg", "lib/sorvex/qnn.lay", "lib/sorvex/QNNDEF.POS", "lib/sorvex/qnn.hlp",
          "lib/sorvex/ctemplate.bin", "lib/sorvex/icons/loadpat.png", "lib/sorvex/statpkg/qva_fil",
          "lib/sorvex/statpkg/qva_win", "share/sorvex/examples/iris.pat", "share/applications/sorvex.desktop",
          "share/metainfo/invalid.sorvex.workbench.metainfo.xml", "share/mime/packages/sorvex.xml",
          "share/man/man1/sorvex.1.gz", "share/doc/sorvex/copyright", "share/doc/sorvex/changelog.gz",
          "share/icons/hicolor/16x16/apps/sorvex.png", "share/icons/hicolor/48x48/apps/sorvex.png",
          "share/icons/hicolor/256x256/apps/sorvex.png", "share/icons/hicolor/scalable/apps/sorvex.svg"})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    // Each file type the package declares has its own icon in the desktop's
    // theme, by the name the type gives.
    std::ifstream types(usr / "share/mime/packages/sorvex.xml");
    std::stringstream declared;
    declared << types.rdbuf();
    int typesFound = 0;
    for (std::size_t at = 0; (at = declared.str().find("<mime-type type=\"", at)) != std::string::npos; ++typesFound) {
        at += 17;
        std::string icon = declared.str().substr(at, declared.str().find('"', at) - at);
        icon[icon.find('/')] = '-';
        for (const std::string size : {"16x16", "32x32", "48x48", "256x256"})
            EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor" / size / "mimetypes" / (icon + ".png")))
                << size << " " << icon;
        EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor/scalable/mimetypes" / (icon + ".svg"))) << icon;
    }
    EXPECT_EQ(typesFound, 4);
    // Nothing the program would write lies in its folder.
    EXPECT_FALSE(fs::exists(usr / "lib/sorvex/QNN.POS"));
    // The dependencies come from the libraries the program links.
    const Said depends = Shell("dpkg-deb -f " + Quoted(package.deb) + " Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libcairo2", "libx11-6"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << depends.text;
    // and name every package whose files it reads or runs beside them: the
    // packages that hold its font files and fontconfig's fc-match, as this
    // machine's package manager knows them.
    std::vector<std::string> read = plat::font_files();
    read.push_back(Trimmed(Shell("command -v fc-match").text));
    for (const std::string& file : read) {
        const Said owner = Shell("dpkg -S " + Quoted(fs::canonical(file)));
        ASSERT_EQ(owner.code, 0) << file << ": " << owner.text;
        const std::string package = owner.text.substr(0, owner.text.find(':'));
        EXPECT_NE((", " + depends.text).find(", " + package), std::string::npos) << package << " for " << file
                                                                                  << " in " << depends.text;
    }
    EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(package.deb) + " Version").text, std::string(kProgramVersion) + "\n");
    // The installed program says the same version, wherever it is started from.
    EXPECT_EQ(Shell("cd / && " + Quoted(usr / "bin/sorvex") + " --version").text,
              std::string("sorvex ") + kProgramVersion + "\n");
}

void DesktopFilesAndManualPassTheirValidators(const Package& package)
{
    const fs::path share = package.root / "usr/share";
    const Said entry = Shell("desktop-file-validate " + Quoted(share / "applications/sorvex.desktop"));
    EXPECT_EQ(entry.code, 0);
    // It says nothing but the hint that an entry of two main categories may
    // be listed twice: menus that show only one of them need the other.
    std::istringstream said(entry.text);
    for (std::string line; std::getline(said, line);)
        EXPECT_NE(line.find("hint: value \"Education;Science;ArtificialIntelligence;\" for key \"Categories\""
                            " in group \"Desktop Entry\" contains more than one main category"),
                  std::string::npos)
            << line;
    // The desktop's menus file the program under Education as well as Science
    // (a menu of the main categories only has no place for Science alone).
    const Said categories = Shell("sed -n 's/^Categories=//p' " + Quoted(share / "applications/sorvex.desktop"));
    for (const char* category : {"Education;", "Science;"})
        EXPECT_NE(categories.text.find(category), std::string::npos) << categories.text;
    const Said metainfo =
        Shell("appstreamcli validate --no-net " + Quoted(share / "metainfo/invalid.sorvex.workbench.metainfo.xml"));
    EXPECT_EQ(metainfo.code, 0) << metainfo.text;
    const Said manual = Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + Quoted(share / "man/man1/sorvex.1.gz") +
                            " 2>&1 >/dev/null");
    EXPECT_EQ(manual.code, 0);
    EXPECT_EQ(manual.text, "");
}

// The package is built once (it takes seconds), and then looked over.
TEST(DebianPackage, IsCleanUnderLintianAndHoldsTheProgramAndTheDesktopsFiles)
{
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate", "appstreamcli",
                             "man"})
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps)";
    const Package& package = ThePackage();
    ASSERT_TRUE(fs::exists(package.deb)) << package.made;
    {
        SCOPED_TRACE("lintian");
        LintianReportsNoError(package);
    }
    {
        SCOPED_TRACE("contents");
        HoldsTheProgramItsFolderAndTheDesktopsFilesUnderUsr(package);
    }
    {
        SCOPED_TRACE("validators");
        DesktopFilesAndManualPassTheirValidators(package);
    }
}

// The package's own build (make deb) makes what the package installs and no
// test or benchmark: a build folder configured as the Makefile configures it
// holds the program's targets and none of the others.
TEST(DebianPackage, ItsBuildMakesOnlyWhatThePackageInstalls)
{
    for (const char* tool : {"cmake", "ninja", "make"})
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps)";
    const fs::path source = SORVEX_SOURCE_DIR;
    const Said planned = Shell("make -n -C " + Quoted(source) + " deb DEB_BUILD=build-deb-planned");
    EXPECT_NE(planned.text.find("-B build-deb-planned"), std::string::npos) << planned.text;
    EXPECT_NE(planned.text.find("-DSORVEX_TESTS=OFF -DSORVEX_BENCH=OFF"), std::string::npos) << planned.text;
    EXPECT_NE(planned.text.find("cd build-deb-planned && cpack -G DEB"), std::string::npos) << planned.text;
    const ScratchFolder folder{fs::temp_directory_path() / ("sorvex-deb-build-" + std::to_string(getpid()))};
    const Said configured = Shell("cmake -S " + Quoted(source) + " -B " + Quoted(folder.path) +
                                  " -G Ninja -DSORVEX_TESTS=OFF -DSORVEX_BENCH=OFF");
    ASSERT_EQ(configured.code, 0) << configured.text;
    const std::string targets = Shell("ninja -C " + Quoted(folder.path) + " -t targets all").text;
    for (const char* made : {"bin/sorvex:", "bin/statpkg/qva_fil:", "bin/qnn.msg:"})
        EXPECT_NE(targets.find(made), std::string::npos) << made;
    for (const char* left : {"bin/tests_", "bin/bench_"}) EXPECT_EQ(targets.find(left), std::string::npos) << left;
}

// ---- the installed program on a desktop --------------------------------------

// A program started by the test, ended (its whole process group) by the owner
// however the test ends.
class Child {
public:
    Child(const fs::path& folder, const std::vector<std::string>& argv, const std::vector<std::string>& unset,
          const std::vector<std::string>& set)
    {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            if (chdir(folder.c_str()) != 0) _exit(126);
            for (const std::string& v : unset) unsetenv(v.c_str());
            for (const std::string& v : set) putenv(const_cast<char*>(v.c_str()));
            if (!freopen("/dev/null", "w", stdout) || !freopen("said.txt", "w", stderr)) _exit(126);
            std::vector<char*> words;
            for (const std::string& a : argv) words.push_back(const_cast<char*>(a.c_str()));
            words.push_back(nullptr);
            execv(words[0], words.data());
            _exit(127);
        }
    }
    ~Child()
    {
        if (pid_ <= 0 || ended_) return;
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Waits for the end, however long a loaded machine takes; false when it hangs.
    bool Ended()
    {
        for (const HangCap cap; !ended_ && !cap.Reached();) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) ended_ = true;
            else usleep(100000);
        }
        return ended_;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The workbench's frame once the window manager shows it, however long a
// loaded machine takes: its window id, or "" when it never comes.
std::string FrameWindow()
{
    for (const HangCap cap; !cap.Reached(); usleep(100000)) {
        const std::string id = Trimmed(Shell("xdotool search --onlyvisible --classname sorvex 2>/dev/null | head -1").text);
        if (!id.empty()) return id;
    }
    return {};
}

std::string Property(const std::string& id, const char* name)
{
    return Trimmed(Shell("xprop -id " + id + " " + name).text);
}

// Where the window manager shows the frame: "x,y" of its outer corner.
std::string Place(const std::string& id)
{
    return Trimmed(Shell("xdotool getwindowgeometry " + id + " | sed -n 's/ *Position: \\([0-9]*,[0-9]*\\).*/\\1/p'").text);
}

pid_t StartOpenbox()
{
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // However long a loaded machine takes to start it; one that ended is not waited for.
    siginfo_t ended{};
    for (const HangCap cap; pid > 0 && !Quiet("wmctrl -m") && !cap.Reached(); usleep(50000))
        if (waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid) break;
    return pid;
}

struct Openbox {
    pid_t pid = StartOpenbox();
    ~Openbox()
    {
        kill(-pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

void InstalledProgramOnTheDesktop()
{
    const ScratchFolder folder{fs::temp_directory_path() / ("sorvex-installed-" + std::to_string(getpid()))};
    const fs::path& scratch = folder.path;
    fs::remove_all(scratch);
    const fs::path root = scratch / "root", home = scratch / "home", elsewhere = scratch / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    fs::create_directories(scratch / "data");
    fs::copy_file(fs::path(SORVEX_SOURCE_DIR) / "examples/iris.pat", scratch / "data/iris.pat");
    ASSERT_TRUE(Quiet("DESTDIR=" + Quoted(root) + " cmake --install " + Quoted(kBuild) + " --prefix /usr"));
    // Installed, the program's files belong to nobody who runs it: read-only.
    // What the package's triggers do on installing: the desktop's caches of
    // file types and entries.
    ASSERT_TRUE(Quiet("update-mime-database " + Quoted(root / "usr/share/mime")));
    ASSERT_TRUE(Quiet("update-desktop-database " + Quoted(root / "usr/share/applications")));
    ASSERT_TRUE(Quiet("chmod -R a-w " + Quoted(root)));
    const fs::path program = root / "usr/bin/sorvex";
    const std::vector<std::string> unset = {"XDG_CONFIG_HOME", "SORVEX_REGISTRY", "SORVEX_PEER_DIR"};
    const std::vector<std::string> set = {"HOME=" + home.string()};
    Openbox openbox;
    ASSERT_GT(openbox.pid, 0);

    std::string left;
    {
        Child workbench(elsewhere, {program.string(), (scratch / "data/iris.pat").string()}, unset, set);
        const std::string id = FrameWindow();
        ASSERT_FALSE(id.empty()) << Shell("cat " + Quoted(elsewhere / "said.txt")).text;
        std::string title;
        for (const HangCap cap; title.find("iris") == std::string::npos && !cap.Reached(); usleep(100000))
            title = Property(id, "WM_NAME");
        EXPECT_NE(title.find("iris"), std::string::npos) << title;
        EXPECT_NE(Property(id, "WM_CLASS").find("\"sorvex\""), std::string::npos) << Property(id, "WM_CLASS");
        // The task bar's icon: the program's own, at its sizes, read from its
        // program folder (Openbox puts a 48-pixel icon of its own on a window
        // that has none).
        const std::string icon = Property(id, "_NET_WM_ICON");
        for (const char* size : {"Icon (16 x 16)", "Icon (128 x 128)"})
            EXPECT_NE(icon.find(size), std::string::npos) << size << " in " << icon.substr(0, 200);
        // File > Open Pattern Set starts in the user's home (never in the
        // read-only program folder): a name typed there alone is found there.
        std::ofstream(home / "start.pat") << std::ifstream(scratch / "data/iris.pat").rdbuf();
        ASSERT_TRUE(Quiet("xdotool windowactivate --sync " + id + " key --clearmodifiers alt+f p"));
        // Typed again every two seconds, should the box not have been there yet.
        const HangCap opened;
        for (int i = 0; title.find("start") == std::string::npos && !opened.Reached(); ++i, usleep(100000)) {
            if (i % 20 == 0) Quiet("xdotool type --delay 20 start.pat && xdotool key Return");
            title = Property(id, "WM_NAME");
        }
        ASSERT_NE(title.find("start"), std::string::npos) << title;
        // The user moves the frame (smaller, so that it fits the screen where it is
        // put), keeps the places (Options > Settings...,
        // Save places now), then ends with File > Exit.
        // Where it was before the move, read first: the move may be done by
        // the time the command returns.
        const std::string before = Place(id);
        ASSERT_TRUE(Quiet("wmctrl -i -r " + id + " -e 0,100,80,760,560"));
        for (const HangCap cap; Place(id) == before && !cap.Reached();) usleep(100000);
        left = Place(id);
        const fs::path kept = home / ".config/sorvex/QNN.POS";
        ASSERT_FALSE(fs::exists(kept));
        ASSERT_TRUE(Quiet("xdotool windowactivate --sync " + id + " key --clearmodifiers alt+o s"));
        for (const HangCap cap; !fs::exists(kept) && !cap.Reached();) {
            Quiet("xdotool key --clearmodifiers alt+v");
            for (int j = 0; j < 10 && !fs::exists(kept); ++j) usleep(100000);
        }
        EXPECT_TRUE(fs::is_regular_file(kept)) << "the places are kept in the user's folder";
        ASSERT_TRUE(Quiet("xdotool windowactivate --sync " + id + " key --clearmodifiers alt+f x"));
        ASSERT_TRUE(workbench.Ended()) << "File > Exit ended the workbench";
    }
    EXPECT_TRUE(fs::is_regular_file(home / ".config/sorvex/QNN.POS"));
    EXPECT_FALSE(fs::exists(root / "usr/lib/sorvex/QNN.POS"));
    {
        // Started again as the desktop opens a file: xdg-open finds our type
        // and our entry, whose command takes the file.
        std::vector<std::string> desktop = set;
        desktop.push_back("PATH=" + (root / "usr/bin").string() + ":" + std::getenv("PATH"));
        desktop.push_back("XDG_DATA_DIRS=" + (root / "usr/share").string() + ":/usr/share");
        desktop.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
        std::vector<std::string> unsetAll = unset;
        for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER"}) unsetAll.push_back(v);
        fs::copy_file(scratch / "data/iris.pat", scratch / "data/flowers.pat");
        Child workbench(elsewhere, {"/usr/bin/xdg-open", (scratch / "data/flowers.pat").string()}, unsetAll, desktop);
        const std::string id = FrameWindow();
        ASSERT_FALSE(id.empty());
        std::string title;
        for (const HangCap cap; title.find("flowers") == std::string::npos && !cap.Reached(); usleep(100000))
            title = Property(id, "WM_NAME");
        EXPECT_NE(title.find("flowers"), std::string::npos) << title;
        std::string place;
        for (const HangCap cap; (place = Place(id)) != left && !cap.Reached();) usleep(100000);
        EXPECT_EQ(place, left) << "the frame comes back where it was left; the user's folder holds "
                               << Shell("cat " + Quoted(home / ".config/sorvex/QNN.POS")).text;
    }
}

TEST(InstalledProgram, OpensTheGivenFileAndKeepsItsPlaceInTheUsersFolder)
{
    if (xvfb_child::inside(kMarker)) {
        InstalledProgramOnTheDesktop();
        return;
    }
    if (!xvfb_child::available()) GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started";
    for (const char* tool : {"openbox", "xdotool", "wmctrl", "xprop", "xdg-open", "update-mime-database",
                             "update-desktop-database"})
        if (!xvfb_child::installed(tool)) GTEST_SKIP() << tool << " is not installed: no desktop to drive";
    std::string log;
    ASSERT_EQ(xvfb_child::run(kMarker, "InstalledProgram.*", "installed_program.log", log), 0) << "see " << log;
}

}  // namespace
