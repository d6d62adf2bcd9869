/*
 * Accepts a macro script only when each of its statements fits, token for token, one form from a
 * fixed list. One tokenizer reads both the script and the forms, so spacing never matters; only
 * the forms may hold placeholder marks, which Matches interprets. QvaCheckMacro tokenizes the
 * whole script first, then cuts it at each ";" and compares the pieces with the forms. It stops at
 * the first refusal and gives the reason.
 */
#include "platform/statpkg/macro_check.h"

#include <cctype>

namespace {

enum class Kind { word, number, text, mark };
// The kind keeps tokens of equal text apart: the quoted text 'Dim' is not the word Dim.
struct Token {
    Kind kind;
    std::string text;  // a quoted text without its quotes
};

// "?" may only begin a word, as in ?DataLabels, while "$" may only follow its first character, as
// in UNUSED$. The cast is needed because isalpha is undefined for negative values.
bool WordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '?'; }
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Control(unsigned char c) { return c < 32 || c == 127; }

// The length of a number (with its sign) starting at i, 0 when none: the
// forms "%d", "%g" and "%lg" write, infinities and NaNs included.
std::size_t NumberLength(std::string_view s, std::size_t i)
{
    std::size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    // Looked for before words are, so the next character decides: "inf" and "-inf" are numbers,
    // but "info" stays a word.
    for (const char* special : {"inf", "nan"}) {
        if (s.substr(j, 3) == special && (j + 3 == s.size() || !WordChar(s[j + 3]))) return j + 3 - i;
    }
    const std::size_t digits = j;
    while (j < s.size() && Digit(s[j])) ++j;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && Digit(s[j])) ++j;
    }
    // Without a digit there is no number: a lone sign or "." gives 0.
    if (j == digits || (j == digits + 1 && s[digits] == '.')) return 0;
    // The exponent is taken only when a digit follows it. "2e-05" is one number, while "2e" gives
    // the number 2 and then the word e.
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (k < s.size() && Digit(s[k])) {
            while (k < s.size() && Digit(s[k])) ++k;
            j = k;
        }
    }
    return j - i;
}

// Splits the text into tokens; false with the reason on a character that
// belongs to none.
bool Tokens(std::string_view s, std::vector<Token>& out, std::string& why, bool placeholders = false)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\'') {
            const std::size_t end = s.find('\'', i + 1);
            if (end == std::string_view::npos) {
                why = "a quoted text is not closed";
                return false;
            }
            // The text between the quotes may be empty; '' becomes a text token with no
            // characters.
            const std::string_view inside = s.substr(i + 1, end - i - 1);
            for (unsigned char ch : inside)
                if (Control(ch)) {
                    why = "a quoted text holds a control character";
                    return false;
                }
            out.push_back({Kind::text, std::string(inside)});
            i = end + 1;
        } else if (const std::size_t n = NumberLength(s, i)) {
            out.push_back({Kind::number, std::string(s.substr(i, n))});
            i += n;
        } else if (WordStart(c)) {
            std::size_t j = i + 1;
            while (j < s.size() && WordChar(s[j])) ++j;
            out.push_back({Kind::word, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == ':' && i + 1 < s.size() && s[i + 1] == '=') {
            // A ":" is a token only together with "="; alone it is refused below.
            out.push_back({Kind::mark, ":="});
            i += 2;
        } else if (c == '(' || c == ')' || c == ',' || c == '=' || c == ';' ||
                   (placeholders && (c == '#' || c == '%' || c == '$' || c == '@'))) {
            // In a script, where placeholders is false, a bare "#" or "%" is refused, so a script
            // cannot pass off a placeholder as a value.
            out.push_back({Kind::mark, std::string(1, c)});
            ++i;
        } else {
            why = "unexpected character '" + std::string(1, Control(static_cast<unsigned char>(c)) ? '?' : c) + "'";
            return false;
        }
    }
    return true;
}

// The statements the senders write, as tokens. Placeholders: # a count or
// number without sign, % any number, $ any quoted text, @ a data-file
// variable (v1, v2, ...); everything else stands for itself.
std::vector<std::vector<Token>> BuildForms()
{
    // Anything that is no placeholder must be spelled the same in the script: -9999.99 matches,
    // -9999.990 does not. Forms carry no ";", because the statement is compared without it. The
    // nested For loops count as one statement for the same reason.
    std::vector<std::string> forms = {
        "Dim dmat ( # , # )",
        "MatrixRead ( $ , dmat )",
        "DeleteFile ( $ )",
        "ss := MatrixDisplay ( dmat , 'NN Datasheet' )",
        "For I := 1 to # do For J := 1 to # do If dmat ( I , J ) = -9999.99 then RollgridSetTextValue ( ss , I , J , "
        "'' )",
        "For I := 1 to # do If dmat ( I , # ) = % then RollgridSetTextValue ( ss , I , # , $ )",
        "RollgridSetColumnName ( ss , # , $ , $ )",
        "RollgridSetRowNameWidth ( ss , # )",
        "RollgridSetRowName ( ss , # , $ )",
        "GraphSetPlotName ( handle , 1 , $ , '' )",
        "GraphSetScaling ( handle , AX_X , SCALING_MANUAL , % , % , % )",
        "GraphSetScaling ( handle , AX_Y , SCALING_MANUAL , % , % , % )",
        "GraphSetPlot2DLayout ( handle , 1 , BARPLOT , ?DataLabels , BAR_COLUMNS , % , ?DevLevel , False )",
        "handle := NewSurface ( FIT_LEASTSQUARES_3D , UNUSED$ , $ , $ , $ , $ , # , xaxis , yaxis , zaxis )",
        "handle := NewSurface ( FIT_LEASTSQUARES_3D , UNUSED$ , $ , $ , $ , $ , # , v1 , v2 , v3 )",
    };
    for (const char* vector : {"epoch", "ycol", "xaxis", "yaxis", "zaxis"}) {
        forms.push_back(std::string("Dim ") + vector + " ( # )");
        forms.push_back(std::string("MatrixGetColumn ( dmat , # , ") + vector + " )");
    }
    for (const char* plot : {"LINEPLOT", "SCATTERPLOT", "BARPLOT"}) {
        const std::string p = plot;
        forms.push_back("handle := NewGraph ( " + p + " , $ , $ , $ , # , epoch , ycol )");
        forms.push_back("handle := NewGraph ( " + p + " , $ , $ , $ , NCases , v1 , v2 )");
        forms.push_back("handle := NewGraph ( " + p + " , $ , $ , $ , # , v1 , v2 )");
        forms.push_back("GraphAddPlot ( handle , " + p + " , $ , # , epoch , ycol )");
        forms.push_back("GraphAddPlot ( handle , " + p + " , $ , NCases , @ , @ )");
    }
    std::vector<std::vector<Token>> out;
    for (const std::string& form : forms) {
        std::vector<Token> tokens;
        std::string why;
        // The last argument turns the placeholder characters into marks.
        Tokens(form, tokens, why, true);
        out.push_back(std::move(tokens));
    }
    return out;
}

// "#" takes 12 but not -3, +3, 1.5 or inf; "%" takes all of these. "@" takes v12, but neither v
// alone nor var1. Only marks act as placeholders, so a quoted text in a form stands for itself.
bool Matches(const Token& form, const Token& t)
{
    if (form.kind == Kind::mark && form.text == "#")
        return t.kind == Kind::number && Digit(t.text.front()) &&
               t.text.find_first_not_of("0123456789") == std::string::npos;
    if (form.kind == Kind::mark && form.text == "%") return t.kind == Kind::number;
    if (form.kind == Kind::mark && form.text == "$") return t.kind == Kind::text;
    if (form.kind == Kind::mark && form.text == "@")
        return t.kind == Kind::word && t.text.size() > 1 && t.text[0] == 'v' &&
               t.text.find_first_not_of("0123456789", 1) == std::string::npos;
    return form.kind == t.kind && form.text == t.text;
}

// Puts back the quotes the tokenizer removed, so that "Dim dmat(3,4)" is recorded as "Dim dmat ( 3
// , 4 )" and an empty text as ''.
std::string Shown(const std::vector<Token>& statement)
{
    std::string text;
    for (const Token& t : statement) {
        if (!text.empty()) text += ' ';
        text += t.kind == Kind::text ? "'" + t.text + "'" : t.text;
    }
    return text;
}

}  // namespace

// The result starts as not accepted and is changed only at the very end, so each early return is a
// refusal with its reason set.
MacroCheck QvaCheckMacro(std::string_view script)
{
    // Built on the first call and reused by later ones.
    static const std::vector<std::vector<Token>> forms = BuildForms();
    MacroCheck result;
    std::vector<Token> tokens;
    // A bad character anywhere, even in the last statement, refuses the script before any
    // statement is recorded.
    if (!Tokens(script, tokens, result.why)) return result;
    std::vector<Token> statement;
    for (const Token& t : tokens) {
        // The kind is tested too, so a quoted ';' does not end a statement.
        if (!(t.kind == Kind::mark && t.text == ";")) {
            statement.push_back(t);
            continue;
        }
        // Recorded before it is checked, which makes the size of the list the 1-based number used
        // in the reason below. An empty statement, as between two ";", is recorded as an empty
        // string and then refused, as no form is empty.
        result.statements.push_back(Shown(statement));
        bool known = false;
        for (const std::vector<Token>& form : forms) {
            // Equal lengths keep the index below within both lists and refuse a statement with
            // tokens left over.
            if (form.size() != statement.size()) continue;
            bool all = true;
            for (std::size_t i = 0; i < form.size() && all; ++i) all = Matches(form[i], statement[i]);
            if (all) {
                known = true;
                break;
            }
        }
        if (!known) {
            result.why = "statement " + std::to_string(result.statements.size()) + " is not one the workbench writes";
            return result;
        }
        statement.clear();
    }
    // Blanks and line ends after the last ";" give no tokens and do no harm. Anything else left
    // here is recorded but not compared with the forms.
    if (!statement.empty()) {
        result.statements.push_back(Shown(statement));
        result.why = "the last statement has no closing ';'";
        return result;
    }
    // Reached with an empty list only when the script is empty or all blanks.
    if (result.statements.empty()) {
        result.why = "the script holds no statement";
        return result;
    }
    result.accepted = true;
    return result;
}
