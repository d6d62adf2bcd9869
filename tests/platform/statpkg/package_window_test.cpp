/*
 * Checks two separate parts: message passing between programs through named windows in a private
 * folder, and the check a macro script must pass. A host opens a window under a class name, a
 * sender finds it by that name and posts a number with a block of bytes, and the host collects
 * them with next. Both ends run in one thread here, so a post has to succeed before the host asks
 * for it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/statpkg/macro_check.h"
#include "platform/statpkg/package_window.h"
#include "tests/support/io_test_support.h"

namespace {

// The folder is only named here, not created, so each test starts without one. scratch must come
// first, as the other members are built from it.
struct PackageWindow : ::testing::Test {
    iotest::ScratchFolder scratch;
    std::string folder = scratch / "windows";
    iotest::ScopedEnv peers{"SORVEX_PEER_DIR", folder};
};

TEST_F(PackageWindow, PostedMessagesReachTheOpenWindowOnly)
{
    EXPECT_FALSE(plat::find_peer_window("Frame"));
    plat::PeerWindowHost host;
    ASSERT_TRUE(host.open("Frame"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A second program cannot open a window of the same class.
    plat::PeerWindowHost other;
    EXPECT_FALSE(other.open("Frame"));

    const plat::PeerWindow window = plat::find_peer_window("Frame");
    ASSERT_TRUE(window);
    // The length is given because the block holds a null byte, which must arrive like any other.
    const std::string block("a\0b", 3);
    ASSERT_TRUE(plat::post_peer_message(window, 0x0233, block));
    std::uint32_t message = 0;
    std::string got;
    // The look for the window above was no message.
    ASSERT_EQ(host.next(1000, message, got), plat::PeerWindowHost::Wait::message);
    EXPECT_EQ(message, 0x0233u);
    EXPECT_EQ(got, block);
    // Nothing else may be queued: one post gives exactly one message.
    EXPECT_EQ(host.next(10, message, got), plat::PeerWindowHost::Wait::timeout);

    // One byte over the limit is refused. The class name below is refused for its path parts,
    // which would lead out of the folder.
    EXPECT_FALSE(plat::post_peer_message(window, 1, std::string(plat::kPeerBlockLimit + 1, 'x')));
    EXPECT_FALSE(plat::find_peer_window("../Frame"));
}

TEST_F(PackageWindow, ClosedWindowIsGoneAndItsNameTakenOver)
{
    {
        plat::PeerWindowHost host;
        ASSERT_TRUE(host.open("Frame"));
    }
    EXPECT_FALSE(plat::find_peer_window("Frame"));
    plat::PeerWindowHost again;
    EXPECT_TRUE(again.open("Frame"));
}

// Neither a look for the package's window nor the window itself leaves its
// folder behind: the folder goes with the window that made it, and stays
// while another window lies there.
TEST_F(PackageWindow, NoEmptyFolderIsLeftBehind)
{
    EXPECT_FALSE(plat::find_peer_window("Frame"));
    EXPECT_FALSE(std::filesystem::exists(folder)) << "a look made the folder";
    {
        plat::PeerWindowHost host;
        ASSERT_TRUE(host.open("Frame"));
        {
            // This window closes first and must leave the folder alone, as Frame still lies there.
            plat::PeerWindowHost other;
            ASSERT_TRUE(other.open("Other"));
        }
        EXPECT_TRUE(std::filesystem::exists(folder)) << "the folder went while a window lay there";
        EXPECT_TRUE(plat::find_peer_window("Frame"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the window left its folder";
}

TEST_F(PackageWindow, FolderOthersMayEnterIsRefused)
{
    // Mode 0755 lets other users list and enter the folder, while a host makes its own with 0700.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    std::string found;
    EXPECT_FALSE(plat::peer_window_folder(found));
    plat::PeerWindowHost host;
    EXPECT_FALSE(host.open("Frame"));
}

TEST(MacroCheck, StatementsTheSendersWrite)
{
    const MacroCheck good = QvaCheckMacro(
        "Dim dmat(3,2);\nMatrixRead('/tmp/nnt x', dmat);\nss := MatrixDisplay(dmat,'NN Datasheet');\n"
        "DeleteFile( '/tmp/nnt x' );\nFor I := 1 to 3 do\nFor J := 1 to 2 do\nIf dmat(I,J) = -9999.99 then\n"
        "RollgridSetTextValue(ss,I,J,'');\nFor I := 1 to 3 do\nIf dmat(I,2) = -1.5e-07 then\n"
        "RollgridSetTextValue(ss,I,2,'red');\nRollgridSetColumnName(ss,1,'1','Width');\n"
        "MatrixGetColumn( dmat, 1, epoch );MatrixGetColumn( dmat, 2, ycol );\n"
        "handle:=NewGraph( LINEPLOT, 'Training',\n'Epochs', 'Error', 12, epoch, ycol );\n"
        "GraphSetScaling(handle,AX_X,SCALING_MANUAL,-0.5,nan,inf);\n"
        "GraphAddPlot( handle, SCATTERPLOT, 'b', NCases, v1, v3 );\n");
    EXPECT_TRUE(good.accepted) << good.why;
    // A For or If counts together with the statement it governs, so the two loops with their
    // conditions add one each. With the ten plain statements that makes 12.
    EXPECT_EQ(good.statements.size(), 12u);
    // Accepted statements come back with their tokens spaced evenly, while the quoted text keeps
    // its own blank.
    EXPECT_EQ(good.statements[1], "MatrixRead ( '/tmp/nnt x' , dmat )");

    // One bad statement refuses the whole script, even after a well-formed one, and a reason must
    // be given each time.
    struct Case {
        const char* script;
        const char* what;
    } refused[] = {
        {"Dim dmat(3,2)", "no closing ;"},
        {"Dim dmat(-3,2);", "a signed count"},
        {"DeleteFile( '/etc/x' ); RunProgram('sh');", "a statement no sender writes"},
        {"MatrixRead('a\nb', dmat);", "a control character in a quoted text"},
        {"MatrixRead('a, dmat);", "an unclosed quote"},
        {"Dim dmat(3,2); # x", "a stray character"},
        {"", "nothing"},
        {"GraphAddPlot( handle, LINEPLOT, 'b', NCases, v1, w3 );", "a data variable that is not one"},
    };
    for (const Case& c : refused) {
        const MacroCheck check = QvaCheckMacro(c.script);
        EXPECT_FALSE(check.accepted) << c.what;
        EXPECT_FALSE(check.why.empty()) << c.what;
    }
}

}  // namespace
