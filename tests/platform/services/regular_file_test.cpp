#include "platform/services/regular_file.h"
#include "tests/platform/services/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using plat::RegularFileStatus;

struct KindCase {
    const char* name;  // in the scratch folder, made by the fixture
    RegularFileStatus status;
};

// The scratch folder holds a file of five bytes and every kind of path a user
// may give by mistake.
class RegularFileKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat_test::write_file(folder / "plain", "12345");
        fs::create_symlink("plain", folder / "link");
        fs::create_symlink("nowhere", folder / "dangling");
        fs::create_directory(folder / "folder");
        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
        fs::create_symlink("fifo", folder / "link-to-fifo");
        fs::create_symlink("/dev/zero", folder / "link-to-zero");
    }
    plat_test::ScratchFolder folder;
};

const KindCase kKinds[] = {
    {"plain", RegularFileStatus::opened},
    {"link", RegularFileStatus::opened},
    {"missing", RegularFileStatus::missing},
    {"dangling", RegularFileStatus::missing},
    {"plain/below", RegularFileStatus::missing},
    {"folder", RegularFileStatus::not_regular},
    {"fifo", RegularFileStatus::not_regular},
    {"link-to-fifo", RegularFileStatus::not_regular},
    {"link-to-zero", RegularFileStatus::not_regular},
};

// Only a regular file opens; a FIFO is refused at once (no writer ever
// comes, so an open that waited would never return) and so is a device.
TEST_F(RegularFileKinds, OnlyARegularFileOrALinkToOneOpens)
{
    for (const KindCase& c : kKinds) {
        for (const bool update : {false, true}) {
            const plat::RegularFile opened = plat::open_regular_file(folder / c.name, plat::kAnySize, update);
            EXPECT_EQ(opened.status, c.status) << c.name << (update ? " for update" : "");
            EXPECT_EQ(opened.file != nullptr, c.status == RegularFileStatus::opened) << c.name;
            if (!opened.file) continue;
            EXPECT_EQ(opened.size, 5u) << c.name;
            char text[8] = {};
            EXPECT_EQ(std::fread(text, 1, sizeof text, opened.file), 5u) << c.name;
            EXPECT_STREQ(text, "12345");
            std::fclose(opened.file);
        }
    }
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"})
        EXPECT_EQ(plat::open_regular_file(device).status, RegularFileStatus::not_regular) << device;
    EXPECT_EQ(plat::open_regular_file("").status, RegularFileStatus::missing);
}

// The bound is inclusive, for the opener and for a whole read.
TEST_F(RegularFileKinds, AFileLargerThanTheBoundIsRefused)
{
    EXPECT_EQ(plat::open_regular_file(folder / "plain", 4).status, RegularFileStatus::too_large);
    const plat::RegularFile opened = plat::open_regular_file(folder / "plain", 5);
    ASSERT_EQ(opened.status, RegularFileStatus::opened);
    std::fclose(opened.file);

    std::string contents = "old";
    EXPECT_EQ(plat::read_regular_file(folder / "link", 5, contents), RegularFileStatus::opened);
    EXPECT_EQ(contents, "12345");
    EXPECT_EQ(plat::read_regular_file(folder / "link", 4, contents), RegularFileStatus::too_large);
    EXPECT_EQ(contents, "");
    EXPECT_EQ(plat::read_regular_file(folder / "link-to-zero", plat::kAnySize, contents),
              RegularFileStatus::not_regular);
    EXPECT_EQ(plat::read_regular_file(folder / "fifo", plat::kAnySize, contents), RegularFileStatus::not_regular);
    EXPECT_EQ(contents, "");
}

// A file that grows after it was opened is read only up to the bound: a
// reader that checked the size at the open alone would follow it however
// far another program extends it.
TEST_F(RegularFileKinds, AFileThatGrowsPastTheBoundWhileOpenIsRefusedAtTheBound)
{
    for (const std::uint64_t bound : {5u, 8u}) {
        plat_test::write_file(folder / "growing", "12345");
        const plat::RegularFile opened = plat::open_regular_file(folder / "growing", bound);
        ASSERT_EQ(opened.status, RegularFileStatus::opened);
        plat_test::write_file(folder / "growing", "12345678");  // another program extends it
        std::string contents = "old";
        const RegularFileStatus read = plat::read_open_file(opened.file, bound, contents);
        std::fclose(opened.file);
        EXPECT_EQ(read, bound == 8 ? RegularFileStatus::opened : RegularFileStatus::too_large) << bound;
        EXPECT_EQ(contents, bound == 8 ? "12345678" : "") << bound;
    }
}

// A file the user may not read is there but unreadable, not missing.
TEST_F(RegularFileKinds, AFileWithoutReadPermissionIsUnreadable)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    fs::permissions(folder / "plain", fs::perms::none);
    EXPECT_EQ(plat::open_regular_file(folder / "plain").status, RegularFileStatus::unreadable);
    std::string contents;
    EXPECT_EQ(plat::read_regular_file(folder / "link", 10, contents), RegularFileStatus::unreadable);
}

// Opened for update, the stream writes into the file in place.
TEST_F(RegularFileKinds, AFileOpenedForUpdateTakesWrites)
{
    const plat::RegularFile opened = plat::open_regular_file(folder / "link", plat::kAnySize, true);
    ASSERT_NE(opened.file, nullptr);
    EXPECT_GE(std::fputs("ab", opened.file), 0);
    EXPECT_EQ(std::fclose(opened.file), 0);
    EXPECT_EQ(plat_test::read_file(folder / "plain"), "ab345");
}

}  // namespace
