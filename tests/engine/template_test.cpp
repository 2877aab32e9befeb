/*
 * Spawns markup built from templates, styles and parameters, then checks the node trees, clones
 * and error messages that come out. The fixture registers a test component and adds three markup
 * files to a fresh app, so they are in place before a test names them. The component has fields of
 * several kinds, which lets one spawn check text, colours, references, nested values and lists
 * together.
 */
#include "engine/scene/template.h"

#include <gmock/gmock.h>

#include "engine/scene/component.h"
#include "support/test_app.h"

namespace qf {
namespace {

struct Sign : Component {
  struct Bulb {
    int watts = 0;
    void Describe(Fields& f) { f("watts", watts); }
  };

  void Describe(Fields& f) override {
    f("text", text);
    f("color", color);
    f("next", next);
    f("posts", posts);
    f("spare", spare);
    // The markup name is singular because each bulb element adds one entry to the list.
    f("bulb", bulbs);
  }
  void OnCreated() override { created = true; }

  std::string text;
  Color color;
  Handle<Sign> next;
  std::vector<Handle<Node>> posts;
  Bulb spare;
  std::vector<Bulb> bulbs;
  // It is left out of Describe, so markup cannot set it; it turns true only when OnCreated runs.
  bool created = false;
};

class TemplateTest : public testing::Test {
 protected:
  TemplateTest() {
    t.app.componentTypes().Add<Sign>();
    // The x delimiter is needed because the text contains a parenthesis followed by a quote, which
    // would end a plain raw string. The style grand builds on lit and hands it the hint.
    t.AddAssets({{"templates/styles/signs.template", R"x(<styles>
                    <const name="amber" value="#FA0"/>
                    <style name="sign" width="10" height="10"/>
                    <style name="sign.lit" color="$(amber)" width="20">
                      <param name="hint" default=""/>
                      <sign id="hint" text="$(hint)" if="$(hint)"/>
                    </style>
                    <style name="grand" style="lit" hint="Open" height="30"/>
                  </styles>)x"},
                 {"templates/stall.template", R"x(<node>
                    <param name="title" default="Stall"/>
                    <Sign next="#title"/>
                    <node id="counter"><sign id="title" text="$(title)"/><slot/><node id="till"/></node>
                  </node>)x"},
                 {"templates/loop.template", R"(<use template="loop"/>)"}});
  }

  TestApp t;
};

TEST_F(TemplateTest, PiecesAndStylesLieUnderTheirUserAndKeepTheirOwnIds) {
  // The id title occurs three times here: once in each stall and once in the street itself. A
  // plain #title written in the street means the street's own, even two nodes down; a title inside
  // a piece needs the path, as in #right/title.
  const Node& street = t.Spawn(R"(<node>
    <Sign next="#title" posts="#left #right/title" spare.watts="5"><bulb watts="40"/><bulb watts="60"/></Sign>
    <use id="left" template="stall" title="Dumplings"><Sign text="merged"/><node id="extra"/></use>
    <use id="right" template="stall"><with id="title" color="#000"/></use>
    <node><node><sign id="title" style="grand" text="Own"/></node></node>
  </node>)");
  const Sign& sign = *street.Get<Sign>();
  const Sign& left = *sign.posts.at(0)->Get<Sign>();
  // 5 from the spare bulb and 60 from the second listed bulb.
  EXPECT_EQ(sign.spare.watts + sign.bulbs.at(1).watts, 65);
  // The Sign written inside the use element merges into the one at the stall's root: it takes the
  // new text but keeps its reference to the stall's own title.
  EXPECT_EQ(left.text + " " + left.next->text, "merged Dumplings");
  // The extra node takes the place of the slot, between title and till, hence index 1.
  EXPECT_EQ(street.Find("left/counter")->children()[1]->name(), "extra");
  EXPECT_EQ(sign.posts.at(1)->Get<Sign>()->color, (Color{0, 0, 0}));

  EXPECT_EQ(sign.next->text, "Own");
  EXPECT_EQ(sign.next->color, Color::Parse("#FFAA00"));
  // The width of 20 comes from lit and the height of 30 from grand; both override the 10 of the
  // base style.
  EXPECT_EQ(sign.next->node().size(), (Vec2{20, 30}));
  EXPECT_EQ(sign.next->node().Find("hint")->Get<Sign>()->text, "Open");
  // With no hint given, the empty default makes the condition false and the child is not built.
  EXPECT_TRUE(t.Spawn(R"(<sign style="lit"/>)").children().empty());
}

TEST_F(TemplateTest, APrototypeCanBeReadButNeverRuns) {
  const TemplateRef stall = Template::Named(t.app, "Stall");
  // No title is passed, so the parameter's default shows, and the reference is already resolved in
  // the prototype.
  EXPECT_EQ(stall->prototype().Get<Sign>()->next->text, "Stall");
  EXPECT_FALSE(stall->prototype().Get<Sign>()->created);
  EXPECT_FALSE(stall->InstantiateInactive(t.scene()).Get<Sign>()->created);
  EXPECT_TRUE(stall->Instantiate<Sign>(t.scene()).created);
}

TEST_F(TemplateTest, ACloneRefersToItsOwnPartsAndToTheSameOutsiders) {
  Node& street =
      t.Spawn(R"(<node><use id="stall" template="stall"><Sign posts="#well"/></use><node id="well"/></node>)");
  // Changing the live node first shows that Clone copies the present state; a new stall from the
  // template would say Stall.
  street.Find("title")->Get<Sign>()->text = "Renamed";
  const Node& copy = Clone(*street.Find("stall"), street);
  EXPECT_EQ(&copy.Get<Sign>()->next->node(), copy.Find("title"));
  EXPECT_EQ(copy.Get<Sign>()->next->text, "Renamed");
  // The well lies outside the cloned subtree, so the copy's reference still leads to the original
  // node.
  EXPECT_EQ(copy.Get<Sign>()->posts.at(0).get(), street.Find("well"));
}

TEST_F(TemplateTest, AFaultGivesFileLineAndCause) {
  const std::pair<const char*, const char*> cases[] = {
      {"<sign>", "3: Start-end tags mismatch"},
      {"<Lamp/>", "2: unknown component 'Lamp'"},
      {R"(<sign colour="#000"/>)", "2: Sign: colour: unknown field"},
      {R"(<sign next="#gone"/>)", "2: Sign: next: unknown id '#gone'"},
      {R"(<sign next="#bare"/><node id="bare"/>)", "2: Sign: next: 'bare' has no Sign"},
      {R"(<node id="a"/><node id="a"/>)", "2: the id 'a' is used twice"},
      {R"(<node size="wide"/>)", "2: size[0]: expected a number, not 'wide'"},
      {R"(<node anchor="middle"/>)", "2: unknown anchor 'middle'"},
      {R"(<sign style="dull"/>)", "2: unknown style 'dull'"},
      {R"x(<sign text="$(nothing)"/>)x", "2: unknown parameter or constant 'nothing'"},
      {R"(<use template="shed"/>)", "2: there is no templates/shed.template"},
      {R"(<use template="loop"/>)", "1: this piece or style uses itself"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { t.Spawn(std::string("<node>\n") + c.first + "\n</node>"); },
                testing::ThrowsMessage<Error>(testing::EndsWith(std::string(".template:") + c.second)));
  }
}

}  // namespace
}  // namespace qf
