// sorvex --export-onnx NETWORK_FILE OUTPUT.onnx, run as a user runs it: a
// table of arguments against the exit code, what standard error says and
// what is left on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

#include "engine/core/option_lists.h"
#include "engine/core/program_folder.h"
#include "files/netbank_file.h"
#include "files/onnx_export.h"
#include "files/text_network_file.h"
#include "tests/support/codegen_test_support.h"
#include "tests/support/netbank_fixture.h"
#include "tests/support/onnx_test_support.h"

namespace {

// One call of the program and what must follow from it. The test puts the scratch folder into the
// arguments, runs the command, and compares the exit code, both output streams and the target
// file.
struct CliRow {
    const char* what;
    std::vector<std::string> arguments;  // after the option; "@" stands for the scratch folder
    int exitCode;
    const char* errorText;  // a part of standard error; "" when it is to be empty
    int inputVariables;     // of the model written; 0 when none is to be written
};

// Entry numbers after the colon count from 1: set.bnt holds a network of two inputs and then one
// of three, so set.bnt:2 must give a model with three input variables. The rows rely on the file
// names that the test below creates.
std::vector<CliRow> Rows()
{
    return {
        {"a text network file, which keeps 6 digits", {"@/two.net", "@/out.onnx"}, 0, "6 significant digits", 2},
        {"a text network file in single precision",
         {"--float32", "@/two.net", "@/out.onnx"},
         0,
         "6 significant digits",
         2},
        {"an entry of a network set", {"@/set.bnt:2", "@/out.onnx"}, 0, "", 3},
        {"an entry of a network set in single precision", {"--float32", "@/set.bnt:1", "@/out.onnx"}, 0, "", 2},
        {"the first entry of a set named in capitals", {"@/SET2.BNT:1", "@/out.onnx"}, 0, "", 2},
        {"an entry the set does not have", {"@/set.bnt:5", "@/out.onnx"}, 1, "has no entry 5", 0},
        {"an entry a set of one network does not have", {"@/one.bnt:2", "@/out.onnx"}, 1, "it holds one network.", 0},
        {"a set that is not there", {"@/none.bnt:1", "@/out.onnx"}, 1, "none.bnt cannot be opened: No such file", 0},
        {"a set without an entry number", {"@/set.bnt", "@/out.onnx"}, 1, "SET.bnt:N", 0},
        {"a simple recurrent network", {"@/recurrent.net", "@/out.onnx"}, 1, "simple recurrent network", 0},
        {"a network file that is not there",
         {"@/missing.net", "@/out.onnx"},
         1,
         "missing.net cannot be opened: No such file",
         0},
        {"a target in a folder that is not there",
         {"@/set.bnt:1", "@/none/out.onnx"},
         1,
         "cannot be written (the folder does not exist",
         0},
        {"a folder where the target should be",
         {"@/set.bnt:1", "@/"},
         1,
         "cannot be written (a folder of that name is in the way)",
         0},
        {"no output file named", {"@/two.net"}, 1, "Usage: sorvex --export-onnx", 0},
    };
}

// Only a leading "@" is replaced, so options such as --float32 pass through unchanged: "@/two.net"
// becomes the folder's path followed by "/two.net".
std::string Replace(std::string text, const std::string& folder)
{
    if (!text.empty() && text[0] == '@') text = folder + text.substr(1);
    return text;
}

// Gives the tests the fixture's scratch folder, its network set and the helpers that fill it.
class OnnxExportCli : public NetbankFixture {};

TEST_F(OnnxExportCli, ExitCodeMessageAndFileForEachCall)
{
    const std::string dir = folder.Path();
    // The networks the calls read: text files and a set of two entries.
    Add(2, 3, 0.1, 0.2);
    // Written between the two additions, so this file holds one network while the sets written
    // below hold two. Moving it down would break the row that expects "it holds one network."
    ASSERT_GT(NetbankWriteFile(Set(), dir + "/one.bnt", work), 0);
    Add(3, 4, 0.1, 0.2);
    ASSERT_GT(NetbankWriteFile(Set(), dir + "/set.bnt", work), 0);
    ASSERT_GT(NetbankWriteFile(Set(), dir + "/SET2.BNT", work), 0);
    // The text writer takes gCurrentNetwork, so each text file has to be saved before the next
    // network becomes the current one.
    MakeCurrent(2, 3, 0.1, 0.2);
    ASSERT_EQ(NetSaveTextFile(*gCurrentNetwork, dir + "/two.net"), 1);
    ASSERT_NE(codegentest::Create(kDesignRecurrent, designtest::Numeric(2), designtest::Numeric(1, "Y"), {4, 2, 1}),
              nullptr);
    ASSERT_EQ(NetSaveTextFile(*gCurrentNetwork, dir + "/recurrent.net"), 1);

    const std::string program = std::string(SORVEX_PROGRAM_DIR) + "/sorvex";
    for (const CliRow& row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::string target = dir + "/out.onnx";
        const std::string old = "an old file";
        // The target is reset before every call. A failing call can then be seen to leave it
        // alone, and a model from the row before cannot pass for this row's.
        iotest::WriteFile(target, old);
        std::string command = onnxtest::Quoted(program) + " --export-onnx";
        for (const std::string& a : row.arguments) command += " " + onnxtest::Quoted(Replace(a, dir));
        // Each redirection truncates its file, so the messages read back below belong to this call
        // alone.
        command += " 2> " + onnxtest::Quoted(dir + "/stderr.txt") + " > " + onnxtest::Quoted(dir + "/stdout.txt");
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only
        // after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.exitCode);
        const std::string error = iotest::ReadFile(dir + "/stderr.txt");
        // An empty text needs its own branch, since searching for "" succeeds in any string and
        // would let unexpected messages through.
        if (*row.errorText) EXPECT_NE(error.find(row.errorText), std::string::npos) << error;
        else EXPECT_EQ(error, "");
        EXPECT_EQ(iotest::ReadFile(dir + "/stdout.txt"), "");
        // 0 marks the calls that must fail, so there is no model to parse.
        if (row.inputVariables == 0) {
            EXPECT_EQ(iotest::ReadFile(target), old) << "an old file stays as it was";
            continue;
        }
        onnx::ModelProto model;
        std::ifstream in(target, std::ios::binary);
        ASSERT_TRUE(model.ParseFromIstream(&in));
        // The input's shape is case, step, variable; the last of the three is the count the row
        // gives.
        const auto& dims = model.graph().input(0).type().tensor_type().shape().dim();
        ASSERT_EQ(dims.size(), 3);
        EXPECT_EQ(dims[2].dim_value(), row.inputVariables);
        EXPECT_EQ(model.graph().input(0).type().tensor_type().elem_type(),
                  row.arguments[0] == "--float32" ? onnx::TensorProto::FLOAT : onnx::TensorProto::DOUBLE);
        // Stays empty when the model lacks the key, which fails the comparison below.
        std::string type;
        for (const auto& e : model.metadata_props())
            if (e.key() == kOnnxKeyNetworkType) type = e.value();
        EXPECT_EQ(type, "Multilayer perceptron") << "the type as the title shows it, from the message file";
    }
}

// The menu exports the network in memory; the set's entry gives the same
// bytes, the network's text file (6 significant digits) other ones.
TEST_F(OnnxExportCli, TheSetEntryGivesTheMenusBytesTheTextFileItsOwn)
{
    const std::string dir = folder.Path();
    MakeCurrent(3, 4, 0.1, 0.2);
    // The running sum gives the weights more digits than a text file keeps. The first threshold
    // becomes 0.123456789012 + 0.0731234567891 - 0.5 = -0.3034197541989, which six digits cut to
    // -0.30342. This has to happen before the network is put into the set and saved.
    double x = 0.123456789012;
    for (Layer& layer : gCurrentNetwork->layers) {
        for (double& t : layer.thresholds) t = (x += 0.0731234567891) - 0.5;
        for (LayerConnection& c : layer.connections)
            for (double& w : c.weights) w = (x += 0.0312345678912) - 1.0;
    }
    ASSERT_EQ(NetbankAddNetwork(Set(), work, nullptr, 0), 1);
    ASSERT_GT(NetbankWriteFile(Set(), dir + "/set.bnt", work), 0);
    ASSERT_EQ(NetSaveTextFile(*gCurrentNetwork, dir + "/net.net"), 1);
    // The texts the model carries come from the message file, as in the workbench.
    const std::string savedDir = gProgramDir;
    gProgramDir = SORVEX_PROGRAM_DIR;
    ASSERT_EQ(MsgLoadFile(), 1);
    LoadEngineOptionLists();
    const int menuExport = OnnxExportNetwork(gCurrentNetwork.get(), dir + "/menu.onnx");
    MsgFreeFile();
    gProgramDir = savedDir;
    // Checked only after the messages are freed and the folder is restored, so a failed export
    // does not leave either behind.
    ASSERT_EQ(menuExport, 1);

    const std::string program = onnxtest::Quoted(std::string(SORVEX_PROGRAM_DIR) + "/sorvex") + " --export-onnx ";
    // Runs one export and returns what it wrote to standard error. It checks with EXPECT because
    // GoogleTest's ASSERT macros need a function that returns nothing.
    const auto run = [&](const std::string& source, const std::string& target) {
        const std::string command = program + onnxtest::Quoted(dir + "/" + source) + " " +
                                    onnxtest::Quoted(dir + "/" + target) + " 2> " + onnxtest::Quoted(dir + "/err.txt");
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << source;
        return iotest::ReadFile(dir + "/err.txt");
    };
    EXPECT_EQ(run("set.bnt:1", "entry.onnx"), "");
    const std::string note = run("net.net", "text.onnx");
    EXPECT_NE(note.find("for the workbench's exact numbers export the network-set entry"), std::string::npos) << note;
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << "one line: " << note;
    const std::string menu = iotest::ReadFile(dir + "/menu.onnx");
    // Two files that both read as empty would compare equal below.
    ASSERT_FALSE(menu.empty());
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(iotest::ReadFile(dir + "/entry.onnx") == menu) << "the set's entry gives the menu's bytes";
    EXPECT_FALSE(iotest::ReadFile(dir + "/text.onnx") == menu) << "the text file's weights are rounded";
}

}  // namespace
