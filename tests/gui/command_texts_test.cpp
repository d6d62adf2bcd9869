// The tips, descriptions and help of the workbench as it loads them from its
// data files say what the commands do: the training noise is uniform, the
// principal components fill layer 2, the import's missing-value mark is the
// whole cell, and Close Network closes the network set with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_workbench.h"

namespace {

class CommandTexts : public WorkbenchTest {
protected:
    CommandTexts() : WorkbenchTest("sorvex-command-texts-") {}
};

struct Text {
    const char* parameter;
    const char* location;
    bool tip;  // else the description
    const char* says;
    const char* never;
};

TEST_F(CommandTexts, TipsAndDescriptionsSayWhatTheCommandsDo)
{
    const Text texts[] = {
        {"training_noise", "&Train/&Back Propagation...", true, "uniform", "Standard deviation"},
        {"training_noise", "&Train/&Back Propagation...", false, "Uniform noise", "Gaussian"},
        {"training_noise", "&Train/&Quick Propagation...", true, "uniform", "Standard deviation"},
        {"training_noise", "&Train/&Delta-Bar-Delta...", true, "uniform", "Standard deviation"},
        {"pca_train", "&Train/&Principal Components...", true, "layer 2", "first layer"},
        {"import_wiz_missing", ":Import Wizard", true, "exactly this text", "begins with"},
        {"file_close_network", "&File/&Close Network", false, "network set", nullptr},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(std::string(t.parameter) + " in " + t.location);
        const KagParameter* record = FindRecordIn(t.parameter, t.location);
        ASSERT_NE(record, nullptr);
        const std::string& text = t.tip ? record->tip : record->description;
        EXPECT_NE(text.find(t.says), std::string::npos) << text;
        if (t.never) {
            EXPECT_EQ(text.find(t.never), std::string::npos) << text;
        }
    }
}

TEST_F(CommandTexts, ThePrincipalComponentsHelpNamesLayerTwo)
{
    std::ifstream in(folder / "qnn.hlp");
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string help = whole.str();
    const std::size_t topic = help.find("Principal components sets");
    ASSERT_NE(topic, std::string::npos);
    const std::string sentence = help.substr(topic, help.find(';', topic) - topic);
    EXPECT_NE(sentence.find("layer 2"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("first layer"), std::string::npos) << sentence;
}

}  // namespace
