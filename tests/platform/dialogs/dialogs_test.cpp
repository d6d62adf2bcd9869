// Message boxes, file dialogs and the help window, answered by injected input.
#include <filesystem>
#include <fstream>

#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/help_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal.h"
#include "platform/scrollbar.h"
#include "platform/services/help.h"
#include "tests/platform/layer_fixture.h"

using namespace plat;
using namespace layer_test;
namespace pt = plat::testing;
using plat::testing::help_window;
using plat::testing::message_box_button;
using plat::testing::message_box_text;
namespace fs = std::filesystem;

namespace {

// Drives modal message boxes, file dialogs and the help window with injected mouse and keyboard
// input. A modal call returns only once its window has closed, so a test first queues its answers
// with `answer_modal` and then makes the call. The answers run inside the call, one after another
// in the order queued, and leave what they saw in captured locals that are checked afterwards.
// This fixture supplies the owner window and two ready-made answers, and the file dialog fixture
// builds on it with a folder of sample files.
class Boxes : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        frame = top(0, 0, 600, 400);
    }
    void answer_by_click(int answer)
    {
        // The number is captured by value, because the answer runs after this helper has returned.
        // The button can be looked up only then, since the box does not exist yet when the answer
        // is queued.
        pt::answer_modal([answer](Window box) { pt::click(message_box_button(box, answer), {10, 10}); });
    }
    void answer_by_key(unsigned k)
    {
        // The box handle is ignored: the key is sent to no particular window, so it tests where
        // the box itself has put the focus.
        pt::answer_modal([k](Window) {
            pt::key_down(k);
            pt::key_up(k);
        });
    }
    // Owner of the boxes and dialogs, made anew for each test. Tests also look at whether it is
    // enabled to see when a modal window holds it and when it lets go.
    Window frame;
};

// The expected values are written as plain numbers, so a renumbering of the `answer_` constants is
// noticed: 3 for OK or Yes, 2 for No, 1 for Cancel. Escape gives 1 where there is a Cancel button,
// but 3 on a box with OK alone.
TEST_F(Boxes, TheAnswersAreNumberedAsTheQuestionBoxesNumberThem)
{
    struct Case {
        unsigned flags;
        int click;  // 0: answer with the key
        unsigned key;
        int expected;
    };
    // A row uses either the click or the key. For example, the Yes/No/Cancel row with `key::enter`
    // expects 3, because Yes is the default button, and the row with 'N' expects 2 through the
    // letter of the No button.
    const Case cases[] = {
        {box_ok, answer_ok, 0, 3},
        {box_ok, 0, key::escape, 3},
        {box_ok_cancel, answer_ok, 0, 3},
        {box_ok_cancel, answer_cancel, 0, 1},
        {box_ok_cancel, 0, key::escape, 1},
        {box_yes_no_cancel, answer_no, 0, 2},
        {box_yes_no_cancel, 0, key::enter, 3},
        {box_yes_no_cancel, 0, 'N', 2},
        {box_yes_no_cancel, 0, key::escape, 1},
    };
    for (const Case& c : cases) {
        // Zero can mean "use the key" because the real answers start at 1.
        if (c.click) answer_by_click(c.click);
        else answer_by_key(c.key);
        EXPECT_EQ(message_box(frame, "Save the changes?", "Question", c.flags | box_icon_question), c.expected)
            << c.flags << " " << c.key;
    }
    // Each box must have used up exactly one answer. One left over would be handed to a later
    // modal loop and answer the wrong box.
    EXPECT_EQ(pt::modal_answers_left(), 0);
}

TEST_F(Boxes, TabMovesBetweenTheButtonsAndTheCloseButtonCancels)
{
    // The focus starts on OK, so a single Tab reaches Cancel and Enter then presses that button
    // instead of the default one.
    pt::answer_modal([](Window) {
        pt::key_down(key::tab);
        pt::key_up(key::tab);
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    EXPECT_EQ(message_box(frame, "Go on?", "Busy", box_ok_cancel | box_icon_question), answer_cancel);
    pt::answer_modal([](Window box) {
        Rect r = get_window_rect(box);
        // The close button lies in the caption, 9 pixels in from the box's top-right corner.
        // `click` takes client coordinates, so the screen point is converted first, and its y
        // comes out negative because the caption is above the client area.
        pt::click(box, screen_to_client(box, {r.right - 9, r.top + 9}));
    });
    EXPECT_EQ(message_box(frame, "Go on?", "Busy", box_yes_no_cancel), answer_cancel);
}

TEST_F(Boxes, TheOwnerWaitsAndATaskModalBoxHoldsEveryWindow)
{
    Window other = top(100, 100, 200, 200);
    // Both start as true so that the checks for a disabled window can pass only if the answer
    // really ran and saw it disabled.
    bool owner_enabled = true, other_enabled = true;
    std::string text;
    // The enabled states have to be read in here, while the box is open. By the time `message_box`
    // returns, the owner has been enabled again.
    pt::answer_modal([&](Window box) {
        owner_enabled = is_enabled(frame);
        other_enabled = is_enabled(other);
        text = message_box_text(box);
        EXPECT_EQ(get_window_text(box), "Error");
        EXPECT_EQ(get_owner(box), frame);
        pt::click(message_box_button(box, answer_ok), {5, 5});
    });
    message_box(frame, "No network", "Error", box_ok | box_icon_exclamation);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(other_enabled);
    EXPECT_EQ(text, "No network");
    EXPECT_TRUE(is_enabled(frame));
    pt::answer_modal([&](Window box) {
        other_enabled = is_enabled(other);
        pt::click(message_box_button(box, answer_ok), {5, 5});
    });
    // With `box_system_modal` the unrelated window is held as well, unlike in the first box, and
    // both windows must be released at the end.
    message_box(frame, "Stopped", "Stop", box_ok | box_icon_stop | box_system_modal);
    EXPECT_FALSE(other_enabled);
    EXPECT_TRUE(is_enabled(other));
    EXPECT_TRUE(is_enabled(frame));
}

TEST_F(Boxes, TheStopIconIsRedAndABoxWithoutOwnerStandsAlone)
{
    Colour icon = 0;
    pt::answer_modal([&](Window box) {
        // The pixel at (28, 18) of the client area must fall on the red part of the icon. It is
        // read while the box is up, as there is nothing left to sample afterwards.
        icon = pt::client_pixel(box, {12 + 16, 12 + 6});
        EXPECT_FALSE(get_owner(box));
        // A box without an owner still holds the frame, although nothing links the two windows.
        EXPECT_FALSE(is_enabled(frame));
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    EXPECT_EQ(message_box(Window{}, "Fatal", "Fatal", box_ok | box_icon_stop), answer_ok);
    EXPECT_EQ(icon, rgb(255, 0, 0));
}

// No answer is queued here, so the modal loop has to end by itself instead of hanging the test
// run. The result 0 is none of the real answers, which lets a caller tell giving up from Cancel.
TEST_F(Boxes, WithNobodyToAnswerTheBoxGivesUpOnTheHeadlessScreen)
{
    // The counter may already hold loops abandoned earlier, so only the step of one is checked.
    int before = pt::modal_loops_abandoned();
    EXPECT_EQ(message_box(frame, "?", "?", box_ok_cancel), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), before + 1);
    EXPECT_TRUE(is_enabled(frame));
    // Only the frame is left, so the abandoned box was destroyed and not merely hidden.
    EXPECT_EQ(top_level_windows().size(), 1u);
}

class FileDialogs : public Boxes {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the frame that becomes the dialog's owner
        // below.
        Boxes::SetUp();
        // The process id keeps test processes running side by side out of each other's folders,
        // and the removal that follows clears anything left under the same name.
        folder = fs::temp_directory_path() / ("sorvex_dialog_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before a dialog lists them.
        std::ofstream(folder / "iris.pat") << "x";
        std::ofstream(folder / "notes.txt") << "x";
        std::ofstream(folder / "sub" / "deep.pat") << "x";
        d.owner = frame;
        d.title = "Open pattern file";
        d.filters = parse_filter_list("Pattern files (*.pat)|*.pat|All files (*.*)|*.*|");
        // Filters are counted from 1, so this selects "Pattern files" and 2 would be "All files".
        d.filter_index = 1;
        d.default_extension = "pat";
        d.initial_folder = folder.string();
        d.flags = file_path_must_exist | file_must_exist;
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        Boxes::TearDown();
    }
    std::vector<std::string> listed(Window dlg)
    {
        Window list = dialog_item(dlg, file_dialog_list);
        std::vector<std::string> out;
        for (int i = 0; i < int(send_message(list, list::messages::count)); ++i) {
            std::string t;
            // The address of `t` travels in the message parameter and the list writes the text
            // through it. That works because `send_message` returns only after the list has
            // handled the message.
            send_message(list, list::messages::get_text, WParam(i), LParam(&t));
            out.push_back(t);
        }
        return out;
    }
    // Static, so that answers without a capture can call it.
    static void type_and_enter(Window dlg, const std::string& text)
    {
        Window name = dialog_item(dlg, file_dialog_name);
        // Selecting from 0 to -1 takes in the whole text, so the typing replaces the old name.
        // Without it, a second name typed into the same dialog would be joined to the first.
        send_message(name, edit::messages::set_selection, 0, -1);
        pt::type_text(name, text);
        pt::key(name, key::enter);
    }
    fs::path folder;
    // Both the request and the result: the dialog writes the chosen name, title and filter back
    // into it. A second call in the same test therefore starts from what the first one left.
    FileDialog d;
};

TEST_F(FileDialogs, TheListShowsFoldersAndTheFilesOfTheFilter)
{
    std::vector<std::string> first, second;
    // This answer leaves the dialog open. The key takes effect only after the answer has returned,
    // so the refilled list is read in the next answer.
    pt::answer_modal([&](Window dlg) {
        EXPECT_EQ(get_window_text(dlg), "Open pattern file");
        first = listed(dlg);
        // the second filter, chosen in the combo box by keys
        pt::key(dialog_item(dlg, file_dialog_types), key::down);
    });
    pt::answer_modal([&](Window dlg) {
        second = listed(dlg);
        type_and_enter(dlg, "notes.txt");
    });
    ASSERT_TRUE(open_file_dialog(d));
    EXPECT_EQ(first, (std::vector<std::string>{"[..]", "[sub]", "iris.pat"}));
    EXPECT_EQ(second, (std::vector<std::string>{"[..]", "[sub]", "iris.pat", "notes.txt"}));
    EXPECT_EQ(d.filter_index, 2);
    EXPECT_EQ(d.file_name, (folder / "notes.txt").string());
    EXPECT_EQ(d.file_title, "notes.txt");
}

TEST_F(FileDialogs, ANameWithoutExtensionGetsTheDefaultOne)
{
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "iris"); });
    ASSERT_TRUE(open_file_dialog(d));
    EXPECT_EQ(d.file_name, (folder / "iris.pat").string());
    EXPECT_EQ(d.file_title, "iris.pat");
    EXPECT_EQ(d.filter_index, 1);
}

// An open dialog too: the chosen filter's extension when it is of one kind,
// else the default one.
TEST_F(FileDialogs, ANameWithoutExtensionTakesTheChosenFiltersExtension)
{
    // The first two filters name one extension each, while the third names two and so cannot
    // decide. With the second, "notes" becomes notes.txt; with the third, "iris" falls back on the
    // default "pat".
    d.filters = parse_filter_list("Patterns (*.pat)|*.pat|Text (*.txt)|*.txt|Any (*.pat;*.txt)|*.pat;*.txt|");
    // each key goes to the window with the focus when it is taken: one step per answer
    pt::answer_modal([](Window dlg) { pt::key(dialog_item(dlg, file_dialog_types), key::down); });
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "notes"); });
    ASSERT_TRUE(open_file_dialog(d));
    EXPECT_EQ(d.file_name, (folder / "notes.txt").string());
    EXPECT_EQ(d.filter_index, 2);
    // The filter index is still 2 from the first call, so one press of Down reaches the third
    // filter.
    pt::answer_modal([](Window dlg) { pt::key(dialog_item(dlg, file_dialog_types), key::down); });
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "iris"); });
    ASSERT_TRUE(open_file_dialog(d));
    EXPECT_EQ(d.file_name, (folder / "iris.pat").string());
    EXPECT_EQ(d.filter_index, 3);
}

TEST_F(FileDialogs, AFolderIsEnteredByDoubleClickAndAFileChosenInIt)
{
    pt::answer_modal([&](Window dlg) {
        Window list = dialog_item(dlg, file_dialog_list);
        TextMetrics m = font_metrics(stock_font(StockFont::system));
        // One row is the font's height plus its external leading, so one row plus 3 pixels falls
        // just inside the second row, below "[..]".
        pt::double_click(list, {10, (m.height + m.external_leading) + 3});  // "[sub]"
    });
    pt::answer_modal([&](Window dlg) {
        EXPECT_EQ(listed(dlg), (std::vector<std::string>{"[..]", "deep.pat"}));
        Window list = dialog_item(dlg, file_dialog_list);
        TextMetrics m = font_metrics(stock_font(StockFont::system));
        pt::click(list, {10, (m.height + m.external_leading) + 3});
        pt::click(dialog_item(dlg, file_dialog_ok), {5, 5});
    });
    ASSERT_TRUE(open_file_dialog(d));
    EXPECT_EQ(d.file_name, (folder / "sub" / "deep.pat").string());
}

// The five answers alternate between two nested modal loops: dialog, box, dialog, box, dialog.
// Closing a box returns to the dialog, which stays open for another name until it is cancelled.
TEST_F(FileDialogs, MissingFilesAndFoldersAreRefusedWithABox)
{
    std::vector<std::string> boxes;
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "missing.pat"); });
    pt::answer_modal([&](Window box) {
        boxes.push_back(message_box_text(box));
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "nofolder/x.pat"); });
    pt::answer_modal([&](Window box) {
        boxes.push_back(message_box_text(box));
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    pt::answer_modal([](Window dlg) { pt::click(dialog_item(dlg, file_dialog_cancel), {5, 5}); });
    EXPECT_FALSE(open_file_dialog(d));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("file does not exist"), std::string::npos);
    EXPECT_NE(boxes[1].find("folder does not exist"), std::string::npos);
    EXPECT_TRUE(is_enabled(frame));
}

TEST_F(FileDialogs, ASaveDialogTakesANewNameWithTheFiltersExtension)
{
    d.filters = parse_filter_list("Data file (*.qva)|*.qva|Text (*.txt)|*.txt|");
    d.filter_index = 2;
    // Differs from the chosen filter on purpose: the result must be results.txt, which shows that
    // a filter with one extension wins over the default.
    d.default_extension = "QVA";
    pt::answer_modal([](Window dlg) { type_and_enter(dlg, "results"); });
    // The set-up's `file_must_exist` flag is still set, yet a name that is not on disk is
    // accepted, as saving needs.
    ASSERT_TRUE(save_file_dialog(d));
    EXPECT_EQ(d.file_name, (folder / "results.txt").string());
    EXPECT_EQ(d.filter_index, 2);
    pt::answer_modal([](Window) {
        pt::key_down(key::escape);
        pt::key_up(key::escape);
    });
    EXPECT_FALSE(save_file_dialog(d));
}

TEST_F(FileDialogs, TabGoesRoundTheDialogsParts)
{
    std::vector<int> focus;
    // Each answer notes the focus and then presses Tab once, since the focus moves only after the
    // answer returns. Five presses go from the name through all the parts and back to it;
    // Shift+Tab then steps backwards round the end to Cancel.
    for (int i = 0; i < 5; ++i)
        pt::answer_modal([&](Window) {
            focus.push_back(get_control_id(get_focus()));
            pt::key(Window{}, key::tab);
        });
    pt::answer_modal([&](Window) {
        focus.push_back(get_control_id(get_focus()));
        pt::key_down(key::shift);
        pt::key(Window{}, key::tab);
        pt::key_up(key::shift);
    });
    pt::answer_modal([&](Window dlg) {
        focus.push_back(get_control_id(get_focus()));
        pt::click(dialog_item(dlg, file_dialog_cancel), {5, 5});
    });
    EXPECT_FALSE(open_file_dialog(d));
    EXPECT_EQ(focus, (std::vector<int>{file_dialog_name, file_dialog_types, file_dialog_list, file_dialog_ok,
                                       file_dialog_cancel, file_dialog_name, file_dialog_cancel}));
}

TEST_F(FileDialogs, FilterListsAndFileTitles)
{
    auto f = parse_filter_list("A|*.a;*.b|B|*.*|");
    // The closing bar ends the second pair and does not begin an empty third one.
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "A");
    EXPECT_EQ(f[0].patterns, "*.a;*.b");
    EXPECT_EQ(f[1].patterns, "*.*");
    EXPECT_TRUE(parse_filter_list("").empty());
    EXPECT_EQ(file_title_of("/data/sets/iris.pat"), "iris.pat");
    EXPECT_EQ(file_title_of("iris.pat"), "iris.pat");
}

TEST_F(Boxes, HelpTopicsShowInTheHelpWindow)
{
    fs::path file = fs::temp_directory_path() / ("sorvex_help_" + std::to_string(::getpid()) + ".hlp");
    std::ofstream(file) << "# Sorvex v1.0 help\n@topic 1 Contents\nWelcome.\n@topic 88 Glossary\nEpoch: one pass.\n";
    // The help window is not modal, so no answers are queued; the frame connected here becomes its
    // owner.
    help_window_connect(frame);
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Context, 88));
    Window w = help_window();
    ASSERT_TRUE(w);
    EXPECT_EQ(get_owner(w), frame);
    EXPECT_EQ(get_window_text(w), "Help - Glossary");
    std::vector<Window> kids = child_windows(w);
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(get_window_text(kids[0]), "Epoch: one pass.");
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Contents));
    // A second call reuses the same window and its text child, which is why `kids[0]` can still be
    // read below.
    EXPECT_EQ(help_window(), w);
    EXPECT_EQ(get_window_text(kids[0]), "Welcome.");
    help_call(file.string(), HelpCommand::Quit);
    EXPECT_FALSE(help_window());
    fs::remove(file);
}

TEST_F(Boxes, LongTextsWrapToASensibleWidthAndTheButtonsStayOnTheScreen)
{
    std::string sentence = "The pattern file holds more input columns than the network has input units. ";
    struct Case {
        std::string text;
        Size screen;
    } cases[] = {
        {sentence + sentence + sentence, {800, 600}},
        {std::string(400, 'W'), {800, 600}},  // one word wider than any box
        {[&] {
             // Eighty lines are far more than a 480-pixel screen can show, so the box has to stop
             // growing and still keep its button in view.
             std::string t;
             for (int i = 0; i < 80; ++i) t += sentence + "\n";
             return t;
         }(),
         {640, 480}},
    };
    for (const Case& c : cases) {
        pt::resize_screen(c.screen);
        Rect box, ok;
        pt::answer_modal([&](Window b) {
            box = get_window_rect(b);
            ok = get_window_rect(message_box_button(b, answer_ok));
            pt::click(message_box_button(b, answer_ok), {10, 10});
        });
        EXPECT_EQ(message_box(frame, c.text, "Pattern file", box_ok | box_icon_exclamation), answer_ok);
        Rect screen{0, 0, c.screen.width, c.screen.height};
        // A rectangle that equals its intersection with the screen lies wholly inside it. The text
        // length printed on failure tells the cases apart: 228, 400 or 6160 characters.
        EXPECT_EQ(intersect(box, screen), box) << c.text.size();
        EXPECT_EQ(intersect(ok, screen), ok) << c.text.size();
        // The limit is five eighths of the screen plus 40 pixels for the box's surroundings: 540
        // on the 800-pixel screen and 440 on the 640-pixel one.
        EXPECT_LE(box.width(), c.screen.width * 5 / 8 + 40) << c.text.size();
    }
    // a wrapped text makes the box taller, not wider than the sensible width
    pt::resize_screen({800, 600});
    Rect one, three;
    pt::answer_modal([&](Window b) {
        one = get_window_rect(b);
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    message_box(frame, sentence, "Pattern file", box_ok);
    pt::answer_modal([&](Window b) {
        three = get_window_rect(b);
        pt::key_down(key::enter);
        pt::key_up(key::enter);
    });
    message_box(frame, sentence + sentence + sentence, "Pattern file", box_ok);
    EXPECT_GT(three.height(), one.height());
}

TEST_F(FileDialogs, HiddenFilesStayHiddenAndNoEmptyBandIsLeft)
{
    // The name matches the "*.pat" filter, so only its leading dot can keep it out of the list.
    std::ofstream(folder / ".hidden.pat") << "x";
    fs::create_directories(folder / ".cache");
    std::vector<std::string> shown;
    // Stays at -1, and so fails the lower limit, if the answer never runs.
    int band = -1;
    pt::answer_modal([&](Window dlg) {
        shown = listed(dlg);
        int lowest = 0;
        for (Window c : child_windows(dlg)) lowest = std::max(lowest, get_window_rect(c).bottom);
        // The gap between the lowest control and the bottom of the client area. Window rectangles
        // are in screen coordinates, so the client bottom is converted before subtracting.
        band = client_to_screen(dlg, {0, get_client_rect(dlg).bottom}).y - lowest;
        pt::click(dialog_item(dlg, file_dialog_cancel), {5, 5});
    });
    EXPECT_FALSE(open_file_dialog(d));
    EXPECT_EQ(shown, (std::vector<std::string>{"[..]", "[sub]", "iris.pat"}));
    EXPECT_GE(band, 4);
    EXPECT_LE(band, 12);
}

TEST_F(Boxes, TheHelpWindowShowsAScrollBarOnlyWhenTheTopicIsLonger)
{
    fs::path file = fs::temp_directory_path() / ("sorvex_help_bar_" + std::to_string(::getpid()) + ".hlp");
    std::string many;
    for (int i = 0; i < 60; ++i) many += "Line " + std::to_string(i) + "\n";
    std::ofstream(file) << "# Sorvex v1.0 help\n@topic 1 Short\nOne line.\n@topic 2 Long\n" << many;
    help_window_connect(frame);
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Context, 1));
    Window text = child_windows(help_window())[0];
    EXPECT_FALSE(scroll_bar_shown(text, Bar::vertical));
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Context, 2));
    EXPECT_TRUE(scroll_bar_shown(text, Bar::vertical));
    // Going back to the short topic checks that the bar is also taken away again, not only added.
    ASSERT_TRUE(help_call(file.string(), HelpCommand::Context, 1));
    EXPECT_FALSE(scroll_bar_shown(text, Bar::vertical));
    help_call(file.string(), HelpCommand::Quit);
    fs::remove(file);
}

}  // namespace
