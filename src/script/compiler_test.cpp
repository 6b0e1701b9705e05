// Tests of the script readers and the compiler: literals, references, grammar errors, blocks,
// the Config rules, the warning, scrambled scripts and hostile input.
#include "script/compiler.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/command_table.h"
#include "engine/engine_info.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "script/scramble.h"
#include "script/script_state.h"
#include "script/script_testlib.h"

namespace loom {
namespace {

// Builds long inputs from one piece, such as 51 "Begin" lines for the nesting limit. A count of
// zero or less gives an empty string.
std::string Repeat(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result.append(text);
  return result;
}

// CompileText returns an empty string on success and otherwise the whole message.
// CompileErrorDetail returns just the part after the heading and the quoted line. Line(n) counts
// compiled logical lines from 1, so it differs from the line's number in the text once blank,
// comment or continuation lines occur.
class CompilerTest : public ScriptFixture {};

// ---------------------------------------------------------------------------------------------
// Literals and numbers

struct LiteralCase {
  // Appended to "X = ", so the item is read where a value is expected and not at the start of a
  // line.
  const char* item;
  const char* value;  // the text of the single parameter, or nullptr when an error is expected
  const char* error;  // the compilation message
};

TEST_F(CompilerTest, LiteralsAndNumbers) {
  // Pieces that touch form one value: 'abc'#13#10'def' is a single parameter of eight characters.
  // "#" takes a decimal character number and "$" a hexadecimal one, so #065 and $41 both give "A".
  // A leading plus is dropped and a lone "+" becomes "0", while a lone "-" stays as it is.
  const LiteralCase cases[] = {
      {"'abc'#13#10'def'", "abc\r\ndef", nullptr},
      {"#9", "\t", nullptr},
      {"#065#066", "AB", nullptr},
      {"$41", "A", nullptr},
      {"$a", "\n", nullptr},
      {"''", "", nullptr},
      {"'it''s'", "it's", nullptr},
      {"''''", "'", nullptr},
      {"#0", "", nullptr},  // the NUL character; checked below
      {"+5", "5", nullptr},
      {"++5", "5", nullptr},
      {"+", "0", nullptr},
      {"-", "-", nullptr},
      {"1X", "1X", nullptr},
      {".5e", ".5e", nullptr},
      {"#0A", nullptr, "Invalid decimal character 'A' in literal"},
      {"#1000", nullptr, "Invalid decimal #1000  in literal\r\nIt must be between 2 and 4 characters long (e.g. #032)"},
      {"#256", nullptr, "Invalid decimal specification #256\r\nThe value must be in the range from 0 to 255"},
      {"'a'#", nullptr, "Stand-alone '#' in literal could not be interpreted"},
      {"$4142", nullptr, "Invalid hex $4142  in literal\r\nIt must be either 2 or 3 characters long (e.g. $A or $0A)"},
      {"$G1", nullptr, "Urecognized special variable, or invalid hex character (G) in literal"},
      {"'a'$ 'b'", nullptr, "Stand-alone '$' in literal could not be interpreted"},
      {"'abc", nullptr, "Incomplete quoted literal"},
      {"'", nullptr, "Line ends with an incomplete literal"},
      {"_X", nullptr, "Variables must start with A to Z (or $ for special variables)\r\n_X"},
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.item);
    std::string script = std::string("X = ") + c.item;
    if (c.value != nullptr) {
      ASSERT_EQ(CompileText(script), "");
      // This is what proves that the pieces were joined; two separate parameters could otherwise
      // go unnoticed, because the value check looks at the first one alone.
      ASSERT_EQ(Line(1).ParmCount, 1);
      std::string scratch;
      // A C string cannot carry a NUL as content, so the table's value for #0 would read as empty.
      // The expected text is built here as one NUL character instead. The string_view makes the
      // test compare characters, not pointers.
      std::string expected = c.item == std::string_view("#0") ? std::string(1, '\0') : std::string(c.value);
      EXPECT_EQ(ItemValue(*Line(1).FirstParm, scratch), expected);
      EXPECT_EQ(Line(1).FirstParm->Kind, kParmLiteral);
    } else {
      EXPECT_EQ(CompileErrorDetail(script), c.error);
    }
  }
}

// A space between two literal pieces separates them, so 'abc' #13 is two parameters where 'abc'#13
// would be one. A letter directly after a closing quote starts a new item without any space.
TEST_F(CompilerTest, ItemsEndWhereTheNextBegins) {
  MustCompile("X = 'abc' #13");
  EXPECT_EQ(Line(1).ParmCount, 2);
  MustCompile("X = 'abc'Y");
  ASSERT_EQ(Line(1).ParmCount, 2);
  EXPECT_EQ(Line(1).Parms[1]->Value->Name, "Y");
  // A ";" starts a comment only at the start of an item.
  MustCompile("X = Y;note Z ; the rest is a comment Output");
  // The first ";" stands inside an item and becomes part of the name "Y;note". The second follows
  // a space, so the rest is dropped, including the word Output, which would otherwise be a command
  // in the wrong place.
  ASSERT_EQ(Line(1).ParmCount, 2);
  EXPECT_EQ(Line(1).Parms[0]->Value->Name, "Y;note");
}

// The same word is read differently by position. As the second parameter of Calc, "highest" is an
// operator kept as a literal, whereas "is" after Output is marked as a comparator even though
// nothing is compared there.
TEST_F(CompilerTest, WordsAreCommandsComparatorsOrOperatorsByPlace) {
  MustCompile("X = Calc A highest B\r\nOutput <> is X\r\nY Que A = B");
  EXPECT_EQ(Line(1).Command, kCmdCalc);
  EXPECT_EQ(Line(1).Parms[1]->Kind, kParmLiteral);
  EXPECT_EQ(*Line(1).Parms[1]->Value->ValueRef, "highest");
  EXPECT_EQ(Line(2).Parms[0]->Kind, kParmComparator);
  EXPECT_EQ(Line(2).Parms[1]->Kind, kParmComparator);
  EXPECT_EQ(Line(3).Command, kCmdQue);
  EXPECT_EQ(Line(3).Parms[1]->Kind, kParmComparator);
  // Operator words may be shortened and ignore case: "hig" is accepted here, but "hi" in the next
  // check is too short. CalcReal also compiles with a further number after its second operand.
  MustCompile("X = CalcReal 2 ^ 10 0\r\nY = Calc 5 hig 3\r\nZ = Calc Y Lower X");
  EXPECT_EQ(CompileErrorDetail("X = Calc 1 hi 2"),
            "An arithmetic operator was expected for the second parm\r\nFound 'hi' instead");
  EXPECT_EQ(CompileErrorDetail("X = Calc 1 x 2"),
            "An arithmetic operator was expected for the second parm\r\nFound 'x' instead");
}

// ---------------------------------------------------------------------------------------------
// Variable references

TEST_F(CompilerTest, RangesIndexesAndIncrements) {
  // Thirteen parameters result: a bracket belongs to the variable before it even across a space,
  // while "-" after a space is an item of its own. The indexes below follow this order, so an item
  // inserted in the script shifts the checks after it.
  MustCompile("Output X [2 4] X[2 4] X[3] X[0 4] X[3 0] $Data[1 5] X(1)+ X - $AppParms(2) X(I) X('ab') X(3)");
  const TScriptLine& line = Line(1);
  ASSERT_EQ(line.ParmCount, 13);
  const auto& p = line.Parms;
  // Both parameters share one value object; range and step are kept in the parameter. Different
  // slices of one variable can therefore stand on the same line without disturbing each other.
  EXPECT_EQ(p[0]->Value, p[1]->Value);
  EXPECT_EQ(p[0]->RangeFrom, 2);
  EXPECT_EQ(p[0]->RangeTo, 4);
  EXPECT_EQ(p[1]->RangeFrom, 2);
  EXPECT_EQ(p[2]->RangeFrom, 3);
  // A single number is both ends of the range, so [3] means the third character alone.
  EXPECT_EQ(p[2]->RangeTo, 3);
  // Zero bounds, and an end before the start, are kept as written at compile time and are not
  // errors.
  EXPECT_EQ(p[3]->RangeFrom, 0);
  EXPECT_EQ(p[4]->RangeTo, 0);
  EXPECT_EQ(p[5]->Value->Name, "$Data");
  EXPECT_EQ(p[5]->Value->ValueRef, &EngineState.Data);
  EXPECT_EQ(p[6]->Value->Name, "X(1)");
  EXPECT_EQ(p[6]->Step, 1);
  EXPECT_EQ(p[7]->Step, 0);  // "X -" is X followed by the number "-"
  EXPECT_EQ(*p[8]->Value->ValueRef, "-");
  // Script indexes start at 1 and the array at 0, so $AppParms(2) is bound to AppParms[1].
  EXPECT_EQ(p[9]->Value->ValueRef, &ScriptState.AppParms[1]);
  // An index held in a variable is not known at compile time. The parameter therefore keeps the
  // base and the index variable, and ResolveElement picks the element later. A constant index, as
  // in X('ab') or X(3), gives an ordinary variable at once.
  EXPECT_EQ(p[10]->Kind, kParmElement);
  EXPECT_EQ(p[10]->ArrayBase->Name, "X");
  EXPECT_EQ(p[10]->ArrayIndex->Name, "I");
  EXPECT_EQ(p[11]->Kind, kParmVariable);
  EXPECT_EQ(p[11]->Value->Name, "X(ab)");
  // An element with a constant index is not counted as a reference, which keeps it out of the
  // referenced-once warning.
  EXPECT_EQ(p[11]->Value->RefCount, 0);
  EXPECT_EQ(p[12]->Value->Name, "X(3)");
}

TEST_F(CompilerTest, ReferenceErrors) {
  // A space alone inside the parentheses counts as empty, while a quoted empty index has its own
  // message. A special variable with a suffix is read as a hexadecimal literal instead: in $Data+
  // the letters D and A pass as hex digits and T is the first that does not, hence the "(T)" in
  // the message.
  const struct {
    const char* item;
    const char* error;
  } cases[] = {
      {"X[a b]", "Range brackets contain non-numeric data:  a b"},
      {"X+(1)", "Increment and decrement must be the last item in variable X"},
      {"X++", "Increment and decrement must be the last item in variable X"},
      {"X[1 2]+", "Increment and decrement (+ and -) may not be combined with a [ range ] specification"},
      {"X(1)(2)", "Redundant ( array ) index for X variable"},
      {"X[1] [2]", "Redundant [ range ] specification for X variable"},
      {"X(1", "Unmatched array index parentheses:  \"(\" without corresponding \")\""},
      {"X( )", "Empty array index: \"(\" and \")\" with nothing inside"},
      {"X[1", "Unmatched range brackets:  \"[\" without corresponding \"]\""},
      {"X[]", "Empty range brackets: \"[\" and \"]\" with nothing inside"},
      {"X('')", "Null array index"},
      {"$Data+", "Urecognized special variable, or invalid hex character (T) in literal"},
      {"$Data(2)", "Urecognized special variable, or invalid hex character (T) in literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(CompileErrorDetail(std::string("Output ") + c.item), c.error);
  }
}

TEST_F(CompilerTest, ItemValueAppliesRangeAndIncrement) {
  MustCompile("Output X[2 4] X[3] X[-5 2] X[5 9] X[4 2] X+ X- $Data[2 3]");
  TScriptModel& script = ScriptState.Script;
  TValue* x = script.FindVariable("x");
  ASSERT_NE(x, nullptr);
  const auto& p = Line(1).Parms;
  std::string scratch;
  // One row gives X a value and lists the results of the first seven parameters. With "abcdef",
  // [-5 2] starts at the first character and gives "ab", [5 9] stops at the end and gives "ef",
  // and [4 2] is empty. Ranges cut the text, so "$10" yields "10" for [2 4], but steps use its
  // number, 16, and give 17 and 15 in decimal. An empty variable counts as 0.
  const struct {
    const char* value;
    const char* expected[7];
  } cases[] = {
      {"abcdef", {"bcd", "c", "ab", "ef", "", nullptr, nullptr}},
      {"41", {"1", "", "41", "", "", "42", "40"}},
      {"", {"", "", "", "", "", "1", "-1"}},
      {"$10", {"10", "0", "$1", "", "", "17", "15"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    *x->ValueRef = c.value;
    for (int i = 0; i < 7; ++i) {
      // A null entry marks a result that is not checked: stepping "abcdef" would raise an error,
      // since it is not a number.
      if (c.expected[i] == nullptr) continue;
      // The parameters are evaluated in turn without restoring X. With "41", X+ gives 42 and the
      // following X- still gives 40, which shows that reading a stepped parameter leaves the
      // variable unchanged.
      EXPECT_EQ(ItemValue(*p[i], scratch), c.expected[i]) << "parameter " << i + 1;
    }
  }
  // $Data is bound to this field, so a change here is seen by the compiled parameter without
  // another compilation.
  EngineState.Data = "xyz";
  EXPECT_EQ(ItemValue(*p[7], scratch), "yz");

  *x->ValueRef = "4a";
  try {
    ItemValue(*p[5], scratch);
    // If no exception comes, the test must stop as failed here; otherwise the checks in the
    // handler would be skipped silently.
    FAIL() << "no error";
  } catch (const EParse& error) {
    EXPECT_STREQ(error.what(), "Cannot increment variable X -- it is not numeric:\r\n\r\n4a");
    EXPECT_EQ(EngineState.LastErrorCategory, kCatNumericExpected);
  }
  // The failed step must not have altered the variable.
  EXPECT_EQ(*x->ValueRef, "4a");
}

TEST_F(CompilerTest, ElementsAreResolvedByTheIndexValue) {
  MustCompile("Output X(I) X(5) X('ab')");
  TScriptModel& script = ScriptState.Script;
  // One parameter is resolved again and again below. Each call points its Value at the element for
  // the current index, so the result of an earlier call must be saved if it is needed later.
  TParm& element = *Line(1).Parms[0];
  TValue* i = script.FindVariable("I");
  *i->ValueRef = "5";
  script.ResolveElement(element, "[ND]");
  EXPECT_EQ(element.Value, Line(1).Parms[1]->Value);  // X(I) with I = 5 is X(5), which starts empty
  EXPECT_EQ(*element.Value->ValueRef, "");
  *i->ValueRef = "AB";
  script.ResolveElement(element, "[ND]");
  EXPECT_EQ(element.Value, Line(1).Parms[2]->Value);  // element names ignore case
  *i->ValueRef = "05";
  // Indexes are compared as text and not as numbers: "05" is not the X(5) of the script, so a new
  // element is made.
  script.ResolveElement(element, "[ND]");
  EXPECT_EQ(*element.Value->ValueRef, "[ND]");  // a new element takes $NotDefined
  EXPECT_EQ(element.Value->Key, "X(05)");
  *element.Value->ValueRef = "kept";
  *i->ValueRef = "a[1]";
  script.ResolveElement(element, "[ND]");
  TValue* bracketed = element.Value;
  *i->ValueRef = "05";
  script.ResolveElement(element, "[ND]");
  // The default is given only when an element is created. Resolving it again after the index had
  // moved elsewhere must find the stored "kept" and not reset it to "[ND]".
  EXPECT_EQ(*element.Value->ValueRef, "kept");
  *i->ValueRef = "a[1]";
  // The count is taken before the repeated lookup, so that a second element made for the same
  // index would show up even if its value looked right.
  size_t count = script.ValueCount();
  script.ResolveElement(element, "[ND]");
  EXPECT_EQ(element.Value, bracketed);  // an index holding "[" finds its element again
  EXPECT_EQ(script.ValueCount(), count);
}

TEST_F(CompilerTest, AConstantIndexHoldingABracketNamesOneElement) {
  MustCompile("X('a[b') = 'v'\r\nOutput X('A[B') X(I)");
  TScriptModel& script = ScriptState.Script;
  // The element is reached in three ways: as the target of an assignment, as a constant index in
  // other letter case, and through a variable index. All must arrive at the same object, or a
  // value stored one way would be missing when read another way.
  TValue* element = Line(1).Target->Value;
  EXPECT_EQ(element->Key, "X(A[B)");
  EXPECT_EQ(Line(2).Parms[0]->Value, element);
  *script.FindVariable("I")->ValueRef = "a[b";
  TParm& byIndex = *Line(2).Parms[1];
  script.ResolveElement(byIndex, "[ND]");
  EXPECT_EQ(byIndex.Value, element);
}

// ---------------------------------------------------------------------------------------------
// Logical lines

TEST_F(CompilerTest, ContinuationsCommentsAndBlankLines) {
  // CR LF, a lone LF and a lone CR each end a line. A comment after ">>" does not cancel the
  // continuation, and a ">>" inside quotes is plain text. The nine physical lines give four
  // logical ones, numbered 3, 5, 6 and 7 after the first physical line of each.
  MustCompile("; comment\r\n\r\nOutput 'a' >>\r\n   'b'   \r\nOutput '>>'\n\tX\t=\t'c' ; tabs\rY = >> ; note\r\n'd'\r\n;\r\n");
  EXPECT_EQ(Line(1).LineNumber, 3);
  EXPECT_EQ(Line(1).ParmCount, 2);
  EXPECT_EQ(Line(2).LineNumber, 5);
  EXPECT_EQ(Line(2).ParmCount, 1);
  std::string scratch;
  EXPECT_EQ(ItemValue(*Line(2).FirstParm, scratch), ">>");
  EXPECT_EQ(Line(3).LineNumber, 6);
  EXPECT_EQ(Line(3).Command, kCmdAssign);
  EXPECT_EQ(Line(4).LineNumber, 7);
  EXPECT_EQ(ItemValue(*Line(4).FirstParm, scratch), "d");
  // A continuation ended by a comment line is a line of its own.
  EXPECT_EQ(CompileErrorDetail("Output 'a'\r\nY = >>\r\n; end\r\n"),
            "The = command requires at least 1 parameters\r\nOnly 0 parameters were found");
  EXPECT_EQ(EngineState.CurrentScriptLine, 2);
}

TEST_F(CompilerTest, ErrorReportQuotesTheLogicalLine) {
  // The quoted line is rebuilt from its parts: the tab and the double space become single spaces,
  // the ">>" is dropped and the continuation is joined, giving "X Y Z". CompileText is used
  // because the heading is part of what is checked.
  std::string error = CompileText("Output 'a'\r\n\r\nX\tY  >>\r\n Z");
  EXPECT_EQ(error,
            "Script compilation error\r\n\r\nLine 3 of ScrTest.txt:\r\nX Y Z\r\n\r\n"
            "Initial variable is followed by something other than a command or assigment\r\n"
            "X is followed by the variable Y\r\n\r\nPerhaps you meant the following:\r\nX = Y");
}

// ---------------------------------------------------------------------------------------------
// Grammar errors

struct GrammarCase {
  const char* script;
  const char* detail;
};

TEST_F(CompilerTest, GrammarErrors) {
  // Each script breaks one rule. Neighbouring cases mark the limits: a second Otherwise fails
  // because the line before it is an Otherwise and not an If, and $Compare with a range is refused
  // as a comparator although plain $Compare is accepted elsewhere.
  const GrammarCase cases[] = {
      {"X Y", "Initial variable is followed by something other than a command or assigment\r\nX is followed by the "
              "variable Y\r\n\r\nPerhaps you meant the following:\r\nX = Y"},
      {"x 'a'", "Initial variable is followed by something other than a command or assigment\r\nX is followed by the "
                "literal 'a'\r\n\r\nPerhaps you meant the following:\r\nX = 'a'"},
      {"X(I) Y", "Initial variable is followed by something other than a command or assigment\r\nX(I) is followed by the "
                 "variable Y\r\n\r\nPerhaps you meant the following:\r\nX(I) = Y"},
      {"X", "Line contains only a variable (or possibly a mistyped command name)"},
      {"X Output 'a'", "Variable is followed by a command that does not return a value:\r\nOutput"},
      {"X[1 2] = 'a'", "Increments (+), decrements (-) and [ ranges ] are not permitted on the left side of an equals sign"},
      {"X+ = 'a'", "Increments (+), decrements (-) and [ ranges ] are not permitted on the left side of an equals sign"},
      {"Output", "The Output command requires at least 1 parameters\r\nOnly 0 parameters were found"},
      {"Len Y", "The Len command is a function and should be preceded \r\nby a variable -- functions return a value"},
      {"'abc' = X", "Literal out of context; expected a variable or command"},
      {"\xA0", "No first element"},
      {"X = Output 'a'", "Expected a variable, literal or function, but found a Output command"},
      {"X = Len Len Y", "Expected a variable, literal or function, but found a Len command"},
      {"Output 'a' =", "Expected a variable, literal or function, but found a = command"},
      {"If", "No value after If command"},
      {"If Output", "The If command is followed by command"},
      {"If <> X", "The If command is followed by undefined"},
      {"If = X", "The If command is followed by command"},
      {"If X", "No comparator for If command"},
      {"If X Y Z Output 'a'", "The If command does not use a valid comparator"},
      {"If X $Compare[1 2] Y Output 'a'", "The If command does not use a valid comparator"},
      {"If X =", "No second value for If command"},
      {"If X = Output", "If comparator is followed by command"},
      {"If X = Y", "The If command does not specify any action"},
      {"If X = Y Then", "The If command does not specify any action"},
      {"If X = Y 'a'", "Literal out of context; expected a variable or command"},
      {"If X = Y Begin\r\nEnd", "The If command cannot be combined with block commands\r\n(e.g. Begin, Else, End, Again, "
                                "FileInit, Procedure etc.)"},
      {"Otherwise Output 'a'", "The Otherwise command can appear only a line that immediately follows an If command"},
      {"Output 'a'\r\nOtherwise Output 'b'", "The Otherwise command can appear only a line that immediately follows an If command"},
      {"If A = B Output 'a'\r\nOtherwise Output 'b'\r\nOtherwise Output 'c'",
       "The Otherwise command can appear only a line that immediately follows an If command"},
      {"If A = B Output 'a'\r\nOtherwise", "No action specified after an Otherwise"},
      {"If A = B Output 'a'\r\nOtherwise End", "The Otherwise command cannot be combined with block commands\r\n(e.g. Begin, "
                                              "Else, End, Again, FileInit, Procedure etc.)"},
      {"Begin X Y Z\r\nEnd", "Expected a comparator, but did not find one"},
      {"Y Que A B C", "Expected a comparator, but did not find one"},
      {"Procedure 'abc'\r\nEnd", "A Procedure must be named with a simple variable\r\nYou cannot use a literal or an array"},
      {"Procedure P(I)\r\nEnd", "A Procedure must be named with a simple variable\r\nYou cannot use a literal or an array"},
      {"Procedure P\r\nEnd\r\nProcedure p\r\nEnd", "The procedure P is defined more than once"},
      {"Exit", "The Exit command may only be used inside a Procedure"},
      {"End", "End found out of context"},
      {"Else", "Else found out of context"},
      {"Again", "Again found out of context"},
      {"Break", "Break found out of context"},
      {"Begin\r\nElse\r\nAgain", "An Else command (script line 2) may not be matched with an Again command"},
      {"Begin\r\nTaskInit\r\nEnd\r\nEnd", "The TaskInit command may not be nested inside another block\r\n(e.g. you "
                                          "cannot put TaskInit in a Begin/End block)"},
      {"$CfgVersion = '1'", "You can assign values to $Cfg variables only in the Config section"},
      {"TaskInit\r\n$CfgCaptionX = 'a'\r\nEnd", "You can assign values to $Cfg variables only in the Config section"},
      {"Config\r\nX = Len Y\r\nEnd", "In the Config section, you may only perform assignments \r\n(e.g. "
                                     "$CfgEnableOptionX = 'Y')\r\nplus the following commands:  Begin, Else, End, If, "
                                     "Otherwise, Stop, NextStep"},
      {"Config\r\nBegin\r\nAgain\r\nEnd", "In the Config section, you may only perform assignments \r\n(e.g. "
                                          "$CfgEnableOptionX = 'Y')\r\nplus the following commands:  Begin, Else, End, If, "
                                          "Otherwise, Stop, NextStep"},
      {"Config\r\n$CfgOutputFileMask = 'x'\r\nEnd",
       "The LoomTool application does not permit you to assign a value to $CfgOutputFileMask\r\n\r\nYou can set the "
       "following variables in Config:  $CfgCopyright $CfgVersion $CfgProgrammer $CfgEmail $CfgLicense "
       "$CfgEnableOptionX $CfgCaptionX $CfgHintX $CfgEnableOptionY $CfgCaptionY $CfgHintY $CfgEnableOptionZ "
       "$CfgCaptionZ $CfgHintZ $CfgDefaultIFN $CfgDefaultOFN $CfgOutFileType $CfgInpFileType $CfgDelimiter $CfgRecLen"},
  };
  for (const GrammarCase& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(CompileErrorDetail(c.script), c.detail);
    // Checked after every case, since an error may come when earlier lines have already been
    // stored, as with the duplicate procedure found on the third line.
    EXPECT_EQ(ScriptState.Script.LineCount(), 0u) << "a failed compilation leaves no script";
  }
}

TEST_F(CompilerTest, AcceptedForms) {
  // These are the permitted neighbours of the errors above. "=" may be left out before a function,
  // Then is optional, and a Begin closed by Again may carry a condition. $CaptionX may be set
  // outside Config, unlike $CfgCaptionX, and Exit may stand in a block within a Procedure.
  const char* scripts[] = {
      "X = 'a'\r\nX Len 'abc'\r\nX = Len 'abc'\r\nOutput X",
      "If X $Compare Y Output 'a'\r\nOtherwise Output X Y",
      "If X = Y Then Output 'a'",
      "if x = y then x = 'b'",
      "Begin X = Y\r\nEnd",
      "Begin X $compare Y\r\nAgain",
      "TaskInit\r\nBegin\r\nEnd\r\nEnd",
      "Config\r\n$CfgCaptionX = 'Name'\r\nIf $CfgCaptionX = 'Name' $CfgHintX = 'h'\r\nBegin\r\nStop\r\nElse\r\nNextStep\r\nEnd\r\nEnd",
      "$CaptionX = 'Now'",
      "X = Add 'a'\r\nX = Sub 'a'\r\nX YesNo 'a' 'b' 'c'",
      "Procedure P\r\nBegin\r\nExit\r\nEnd\r\nEnd\r\nCall P 'a'",
      "Begin\r\nIf X = Y Break\r\nContinue\r\nAgain",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    EXPECT_EQ(CompileText(script), "");
  }
}

TEST_F(CompilerTest, TargetAndOtherwiseLines) {
  MustCompile("X = Calc A + B\r\nIf A = B Output 'a'\r\nOtherwise Y = 'b'\r\nIf A $Compare B Output 'c'");
  EXPECT_EQ(Line(1).Command, kCmdCalc);
  // The variable that receives the result is kept in Target and not counted, which leaves A, "+"
  // and B.
  EXPECT_EQ(Line(1).ParmCount, 3);
  ASSERT_NE(Line(1).Target, nullptr);
  EXPECT_EQ(Line(1).Target->Value->Name, "X");
  EXPECT_EQ(Line(2).Left->Value->Name, "A");
  EXPECT_EQ(*Line(2).Condition->ValueRef, "=");
  // An Otherwise line has no comparison of its own. Its Condition points to the variable named
  // "Otherwise", and that is how such a line can be recognized.
  EXPECT_EQ(Line(3).Condition, ScriptState.Script.FindVariable("Otherwise"));
  EXPECT_EQ(Line(3).Command, kCmdAssign);
  // The line keeps the $Compare variable itself and not the comparator it held during compilation.
  // The lookup ignores letter case.
  EXPECT_EQ(Line(4).Condition, ScriptState.Script.FindVariable("$COMPARE"));
}

TEST_F(CompilerTest, ManualReadCommandsNeedTheHostsSupport) {
  EngineInfo.ManualReadSupported = false;
  EXPECT_EQ(CompileErrorDetail("ReadNext"),
            "The ReadNext command requires Manual Read Mode\r\n\r\nThat feature is not supported by LoomTool");
  EXPECT_EQ(CompileErrorDetail("X = ReadEOF"),
            "The ReadEOF command requires Manual Read Mode\r\n\r\nThat feature is not supported by LoomTool");
  // The flag is consulted at each compilation, so changing it is enough for the same commands to
  // be accepted.
  EngineInfo.ManualReadSupported = true;
  EXPECT_EQ(CompileText("ReadNext\r\nX = ReadEOF"), "");
}

TEST_F(CompilerTest, ConfigSettableListLimitsOnlyWhenGiven) {
  // An empty list means no restriction. Otherwise each name is preceded by ";" and compared
  // without regard to case, so "$cfgcaptionx" permits $CfgCaptionX. The message shows the names
  // just as the list spells them.
  EngineInfo.ConfigSettable.clear();
  EXPECT_EQ(CompileText("Config\r\n$CfgOutputFileMask = 'x'\r\nEnd"), "");
  EngineInfo.ConfigSettable = ";$CfgVersion;$cfgcaptionx";
  EXPECT_EQ(CompileText("Config\r\n$CfgCaptionX = 'x'\r\nEnd"), "");
  EXPECT_EQ(CompileErrorDetail("Config\r\n$CfgHintX = 'x'\r\nEnd"),
            "The LoomTool application does not permit you to assign a value to $CfgHintX\r\n\r\nYou can set the "
            "following variables in Config:  $CfgVersion $cfgcaptionx");
}

// ---------------------------------------------------------------------------------------------
// Blocks and pass 2

TEST_F(CompilerTest, NestingLimitIsFifty) {
  EXPECT_EQ(CompileText(Repeat("Begin\r\n", 50) + Repeat("End\r\n", 50)), "");
  EXPECT_EQ(CompileErrorDetail(Repeat("Begin\r\n", 51) + Repeat("End\r\n", 51)),
            "Nesting of blocks exceeds maximum of 50 levels deep");
  // The limit is tested as a block opens: the 51st Begin fails on its own line, before any End is
  // read.
  EXPECT_EQ(EngineState.CurrentScriptLine, 51);
}

TEST_F(CompilerTest, ErrorsAfterTheLastLine) {
  // A text with nothing but comments and blank lines is treated like an empty one. Errors found
  // after the last line have no line to quote, so the whole message is compared.
  EXPECT_EQ(CompileText("; only a comment\r\n\r\n   \r\n"), "Script is empty\r\n\r\n");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatCompilation);
  EXPECT_EQ(CompileText(""), "Script is empty\r\n\r\n");
  EXPECT_EQ(CompileText("Begin\r\nOutput 'a'"),
            "The number of block commands (e.g. Begin) does not correspond \r\nthe total number of End and Again "
            "commands\r\n\r\n");
}

TEST_F(CompilerTest, Pass2Errors) {
  // Pass 2 runs when the grammar has already been accepted, so its messages name the script line
  // instead of quoting it. An End never makes a block a loop: the Continue stands in two blocks
  // and still has no Again. A Call with an array element finds no procedure either.
  EXPECT_EQ(CompileText("TaskInit\r\nBreak\r\nEnd"),
            "Script compilation error\r\n\r\nBreak command cannot be matched with an Again command\r\n\r\nSee script line 2");
  EXPECT_EQ(CompileText("Begin\r\nBegin\r\nContinue\r\nEnd\r\nEnd"),
            "Script compilation error\r\n\r\nContinue command cannot be matched with an Again command\r\n\r\nSee script "
            "line 3");
  EXPECT_EQ(CompileText("Output 'a'\r\nCall Q"),
            "Script compilation error\r\n\r\nCall refers to non-existent Procedure\r\n\r\nSee script line 2");
  EXPECT_EQ(CompileText("Call Q(I)"),
            "Script compilation error\r\n\r\nCall refers to non-existent Procedure\r\n\r\nSee script line 1");
}

TEST_F(CompilerTest, BlocksAreLinked) {
  MustCompile(
      "Begin A = B\r\n"      // 1
      "Output 'x'\r\n"       // 2
      "Else\r\n"             // 3
      "Output 'y'\r\n"       // 4
      "End\r\n"              // 5
      "Begin\r\n"            // 6
      "Begin X = Y\r\n"      // 7
      "Break\r\n"            // 8
      "End\r\n"              // 9
      "Continue\r\n"         // 10
      "Again\r\n"            // 11
      "Procedure P\r\n"      // 12
      "End\r\n"              // 13
      "Call P\r\n");         // 14
  // The links are compared by address. A Begin with an Else knows both the Else and the End, and
  // the Else knows the End as well, so either branch can reach the end of the block directly.
  EXPECT_EQ(Line(1).ElseLink, &Line(3));
  EXPECT_EQ(Line(1).EndLink, &Line(5));
  EXPECT_EQ(Line(3).EndLink, &Line(5));
  EXPECT_EQ(Line(6).EndLink, &Line(11));
  EXPECT_EQ(Line(11).BeginLink, &Line(6));
  EXPECT_EQ(Line(7).EndLink, &Line(9));
  EXPECT_EQ(Line(8).EndLink, &Line(11));  // the Break in a Begin/End block belongs to the loop
  EXPECT_EQ(Line(10).EndLink, &Line(11));
  EXPECT_EQ(Line(8).Depth, 2);
  EXPECT_EQ(Line(11).Depth, 1);
  EXPECT_EQ(Line(12).EndLink, &Line(13));
  // The procedure's variable holds the link to its line, which lets a Call find it by name.
  EXPECT_EQ(ScriptState.Script.FindVariable("P")->ProcedureLine, &Line(12));
}

// After the End of a block around a Break or Continue, a loop opened later beside that block is
// not the one the line stands in: its Again must be passed over.
TEST_F(CompilerTest, BreakAndContinuePassOverALoopBesideTheirBlock) {
  MustCompile(
      "TaskInit\r\n"         // 1
      "Begin\r\n"            // 2  the loop
      "Begin X = Y\r\n"      // 3
      "Break\r\n"            // 4
      "Else\r\n"             // 5
      "Continue\r\n"         // 6
      "End\r\n"              // 7
      "Begin I #< 3\r\n"     // 8  a later loop beside the block
      "Begin\r\n"            // 9
      "Again\r\n"            // 10
      "Again\r\n"            // 11
      "Again\r\n"            // 12 closes the loop of line 2
      "End\r\n");            // 13
  EXPECT_EQ(Line(4).EndLink, &Line(12));
  EXPECT_EQ(Line(6).EndLink, &Line(12));

  // With no loop around it, a loop after its block does not make a Break valid.
  EXPECT_EQ(CompileText("TaskInit\r\nBegin X = Y\r\nBreak\r\nEnd\r\nBegin\r\nAgain\r\nEnd"),
            "Script compilation error\r\n\r\nBreak command cannot be matched with an Again command\r\n\r\nSee script line 3");
}

// ---------------------------------------------------------------------------------------------
// Variables, special variables and the warning

TEST_F(CompilerTest, SpecialVariablesAreRegisteredInOrderAndBound) {
  // These fields are set before compiling to show what a compilation does with them. RecLen and
  // the option are copied into the Cfg texts, Compare and NotDefined go back to "=" and "[ND]",
  // and Ignore keeps its value.
  EngineInfo.RecLen = 80;
  EngineInfo.EnableOptionY = false;
  ScriptState.Compare = "<>";
  ScriptState.NotDefined = "x";
  ScriptState.Ignore = "kept";
  MustCompile("Output $OutData");
  std::vector<std::string> names;
  // The list also holds names without "$", which are skipped. The positions checked below count
  // special variables alone, so adding or moving one changes them.
  for (const TValue* v = ScriptState.Script.FirstValue(); v != nullptr; v = v->Next) {
    if (v->Name.starts_with("$")) names.push_back(v->Name);
  }
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(names.front(), "$Data");
  EXPECT_EQ(names[16], "$CfgRecLen");
  EXPECT_EQ(names[28], "$AppParms(1)");
  EXPECT_EQ(names[35], "$Compare");
  EXPECT_EQ(names.back(), "$Scrambled");
  EXPECT_EQ(Line(1).FirstParm->Value->ValueRef, &EngineState.Data);  // Manual Read Mode: $OutData is $Data
  EXPECT_EQ(ScriptState.Cfg.RecLen, "80");
  EXPECT_EQ(ScriptState.Cfg.EnableOptionX, "Y");
  EXPECT_EQ(ScriptState.Cfg.EnableOptionY, "N");
  EXPECT_EQ(ScriptState.Compare, "=");
  EXPECT_EQ(ScriptState.NotDefined, "[ND]");
  EXPECT_EQ(ScriptState.Ignore, "kept");
  EXPECT_EQ(ScriptState.Success, "N");
  EXPECT_EQ(ScriptState.Scrambled, "N");

  // The binding of $OutData is chosen during compilation, so the script must be compiled again for
  // the flag to take effect.
  EngineInfo.ManualReadSupported = false;
  MustCompile("Output $OutData");
  EXPECT_EQ(Line(1).FirstParm->Value->ValueRef, &ScriptState.OutData);
}

TEST_F(CompilerTest, VariablesReferencedOnceAreListed) {
  // "Total" and "total" are one variable with two references. X is counted once, through X(I),
  // because X(3) adds nothing to it. The special variable $Data is left out, and so are IF, THEN
  // and Otherwise on the last line. The names appear in the order of their first use.
  MustCompile("Total = 'a'\r\nOutput total Single X(I) X(3) $Data Once+\r\nIf IF = THEN Output Otherwise");
  std::vector<std::string> messages = host().PlainMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Warning: The following variables are referenced only once in ScrTest.txt:\r\n\r\n"
            "Single X I Once\r\n\r\nThis typically means that a variable name has been typed incorrectly");
  EXPECT_EQ(ScriptState.Script.FindVariable("TOTAL")->RefCount, 2);

  // The host keeps what it was shown, so the first warning would otherwise still be found. In "X =
  // X" the target and the value count as two references, which is enough to avoid a warning.
  host().shown.clear();
  MustCompile("X = X");
  EXPECT_TRUE(host().PlainMessages().empty());
}

// ---------------------------------------------------------------------------------------------
// Scrambled scripts and hostile input

TEST_F(CompilerTest, ScrambledScriptCompilesLikeThePlainOne) {
  const std::string code = "secret1";
  const std::vector<std::string> plain = {"; heading", "", "Output 'a' >>", "  'b'", "X = Y", "Y = X"};
  std::string scrambled;
  // Each line is scrambled with its own number, counted from 1, and blank and comment lines count
  // too. Reader and writer must agree on this number. The header stands directly before the first
  // line, with no line break between.
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i == 0) scrambled.append(MakeScrambleHeader(code));
    scrambled.append(ScrambleText(plain[i], static_cast<int>(i + 1), code)).append("\r\n");
  }
  // The first CR or LF must belong to a CR LF pair. A stray one within the header or the first
  // scrambled line would split that line and shift the numbers of those after it.
  EXPECT_EQ(scrambled.find_first_of("\r\n"), scrambled.find("\r\n"));
  MustCompile(scrambled);
  EXPECT_EQ(ScriptState.Scrambled, "Y");
  EXPECT_EQ(Line(1).LineNumber, 3);
  EXPECT_EQ(Line(1).ParmCount, 2);
  EXPECT_EQ(Line(2).Command, kCmdAssign);
  std::string readCode;
  ASSERT_TRUE(DetectScramblingInText(scrambled, readCode));
  EXPECT_EQ(readCode, code);
  for (size_t i = 0; i < plain.size(); ++i) {
    // Scrambling twice with the same number and code restores the text, so one function serves
    // both directions.
    EXPECT_EQ(ScrambleText(ScrambleText(plain[i], 7, code), 7, code), plain[i]);
  }
  MustCompile("Output 'a'");
  // The mark must be set anew by each compilation and not remain from the scrambled script before.
  EXPECT_EQ(ScriptState.Scrambled, "N");
}

TEST_F(CompilerTest, ScrambledScriptEndsAtAnEndOfFileMark) {
  const std::string code = "secret1";
  const std::vector<std::string> plain = {"X = 'a'", "Y = X"};
  std::string scrambled = MakeScrambleHeader(code);
  for (size_t i = 0; i < plain.size(); ++i) {
    scrambled.append(ScrambleText(plain[i], static_cast<int>(i + 1), code)).append("\r\n");
  }
  // Nothing from the end-of-file character onwards may become a script line, whether the text
  // stops there, a line break follows or more text comes after it.
  struct Case {
    const char* tail;
  } cases[] = {{"\x1A"}, {"\x1A\r\n"}, {"\x1A\r\nanything after the mark"}};
  for (const Case& c : cases) {
    // PrintToString writes the control characters as escapes, so a failure message stays readable.
    SCOPED_TRACE(testing::PrintToString(std::string(c.tail)));
    MustCompile(scrambled + c.tail);
    EXPECT_EQ(ScriptState.Scrambled, "Y");
    EXPECT_EQ(ScriptState.Script.LineCount(), 2u);
  }
}

TEST_F(CompilerTest, HostileInputFailsCleanly) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(2000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    CompileText(bytes);  // a compilation error or a compiled script; never a crash
  }
  std::string longLine = "X = '" + std::string(100000, 'a') + "'";
  MustCompile(longLine);
  EXPECT_EQ(*Line(1).FirstParm->Value->ValueRef, std::string(100000, 'a'));
  // A very long run of open parentheses must come back as an error message, whatever its wording.
  EXPECT_NE(CompileText("X = " + std::string(100000, '(')), "");

  std::string continued = "Output >>\r\n";
  for (int i = 0; i < 10000; ++i) continued.append("'a' >>\r\n");
  continued.append("'end'\r\n");
  MustCompile(continued);
  // The 10000 continued items and the final 'end' make 10001 parameters on one logical line. The
  // first physical line adds none, as it holds just the command.
  EXPECT_EQ(Line(1).ParmCount, 10001);
}

TEST_F(CompilerTest, LargeScriptCompiles) {
  std::string script;
  for (int i = 0; i < 20000; ++i) {
    // The two remainders give 700 different names, V0 to V699, used over and over, so the test
    // covers repeated lookups as well as a large number of lines.
    script.append("If V").append(std::to_string(i % 500)).append(" = 'x' Output V").append(std::to_string(i % 700));
    script.append(" 'literal' #13#10\r\n");
  }
  MustCompile(script);
  EXPECT_EQ(ScriptState.Script.LineCount(), 20000u);
}

// ---------------------------------------------------------------------------------------------
// PrepareScript and ReleaseScript

TEST_F(CompilerTest, PrepareScriptChecksTheName) {
  // An absent script is a success, so the caller needs ScriptPresent to tell it from a compiled
  // one.
  for (const char* none : {"", "None", "(Not used by this application)"}) {
    EXPECT_TRUE(PrepareScript(none));
    EXPECT_FALSE(ScriptPresent());
    EXPECT_EQ(ScriptFileName(), "None");
  }
  EXPECT_FALSE(PrepareScript("Scr*.txt"));
  ASSERT_EQ(host().shown.size(), 1u);
  EXPECT_EQ(host().shown[0].report.message,
            "You cannot use the wildcard characters ? * ; in the script file name\r\n\r\nScr*.txt");
  EXPECT_EQ(EngineState.LastErrorCategory, kCatCompilation);

  // Cleared before each step, so that the count of one report belongs to that step alone.
  host().shown.clear();
  EXPECT_FALSE(PrepareScript(folder_ / "Missing.txt"));
  ASSERT_EQ(host().shown.size(), 1u);
  EXPECT_EQ(host().shown[0].report.message, "Script file not found\r\n\r\n" + (folder_ / "Missing.txt"));

  host().shown.clear();
  // "X = X" refers to its variable twice. A script with a variable used once would show the
  // warning, and the check below that nothing was shown would fail.
  std::string name = folder_.Write("ScrGood.txt", "X = X");
  EXPECT_TRUE(PrepareScript(name));
  EXPECT_TRUE(ScriptPresent());
  EXPECT_EQ(ScriptFileName(), name);
  EXPECT_EQ(EngineState.Phase, "Compile Pass 2");
  EXPECT_TRUE(host().shown.empty());

  folder_.Write("ScrBad.txt", "X Y");
  EXPECT_FALSE(PrepareScript(folder_ / "ScrBad.txt"));
  // The good script compiled just before must be gone too: after a failure there is no script, not
  // the previous one.
  EXPECT_FALSE(ScriptPresent());
  ASSERT_EQ(host().shown.size(), 1u);
  EXPECT_EQ(host().shown[0].kind, TestHost::Kind::kErrorReport);
  EXPECT_EQ(host().shown[0].report.processingStep, "Script line 1");
  EXPECT_EQ(ScriptState.Script.LineCount(), 0u);
}

TEST_F(CompilerTest, ReleaseScriptTracksPhaseOnlyWithoutError) {
  MustCompile("X = X");
  EngineState.ErrorRaised = false;
  ReleaseScript();
  EXPECT_EQ(EngineState.Phase, "None");
  EXPECT_EQ(ScriptState.Script.LineCount(), 0u);
  // The phase is set to a different text so that any change by the second release can be seen.
  // That release also runs on a script that is already empty.
  EngineState.Phase = "Main";
  EngineState.ErrorRaised = true;
  ReleaseScript();
  EXPECT_EQ(EngineState.Phase, "Main");
}

TEST_F(CompilerTest, UnreadableScriptIsAFileProblem) {
  SetScriptFileName(folder_ / "nothing-here.txt");
  try {
    // Called directly, CompileScript raises the error instead of reporting it. PrepareScript would
    // have stopped earlier, at the search for the name, with the compilation category instead of
    // the file category.
    CompileScript();
    FAIL() << "no error";
  } catch (const EParse& error) {
    EXPECT_EQ(std::string(error.what()),
              "Could not open script file " + (folder_ / "nothing-here.txt") + "\r\n\r\nFile not found");
    EXPECT_EQ(EngineState.LastErrorCategory, kCatFileProblem);
  }
}

}  // namespace
}  // namespace loom
