// Copying a template: the hierarchy, registered field values, and references re-pointed into the copy.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

// Carries one registered number, so a copied part can be told from its siblings by value.
class SceneTestCopyPart : public Behaviour {
public:
    int32_t serial = 0;
    static void describe(TypeBuilder<SceneTestCopyPart>& t) { t.field("serial", &SceneTestCopyPart::serial); }
};

// A registered record holding references.
struct SceneTestCopyLink {
    Ref<SceneTestCopyPart> part;
    Ref<SceneObject> anchor;
    float weight = 0.f;
    // Registering these fields is what lets a copy reach the references inside the record.
    // SceneTestCopyRoot holds it both as a single field and as a vector element, so both routes
    // are covered.
    static void describe(TypeBuilder<SceneTestCopyLink>& t) {
        t.field("part", &SceneTestCopyLink::part)
            .field("anchor", &SceneTestCopyLink::anchor)
            .field("weight", &SceneTestCopyLink::weight);
    }
};

// Holds the shapes of field a copy has to handle: plain values, a vector, references to objects
// and behaviours, a vector of references, a record and a vector of records. Fields named in
// describe are carried over; the others, such as created, start from their default in a copy.
class SceneTestCopyRoot : public Behaviour {
public:
    float speed = 1.f;
    std::string title;
    std::vector<int32_t> ammo;
    Ref<SceneObject> muzzle;  // inside
    Ref<SceneObject> target;  // outside
    Ref<SceneTestCopyRoot> self;
    std::vector<Ref<SceneObject>> points;  // inside and outside mixed
    SceneTestCopyLink link;
    std::vector<SceneTestCopyLink> links;
    int unregistered = 0;  // not a registered field: a copy starts from the default
    int created = 0;

    void onCreate() override {
        ++created;
        // Hooks of the copy see its references already re-pointed.
        seenMuzzleOnCreate = muzzle && muzzle->isChildOf(object());
    }
    // Kept as a flag because the final references look the same whether they were set before or
    // after onCreate; only a look from inside the hook shows the order.
    bool seenMuzzleOnCreate = false;

    static void describe(TypeBuilder<SceneTestCopyRoot>& t) {
        t.field("speed", &SceneTestCopyRoot::speed)
            .field("title", &SceneTestCopyRoot::title)
            .field("ammo", &SceneTestCopyRoot::ammo)
            .field("muzzle", &SceneTestCopyRoot::muzzle)
            .field("target", &SceneTestCopyRoot::target)
            .field("self", &SceneTestCopyRoot::self)
            .field("points", &SceneTestCopyRoot::points)
            .field("link", &SceneTestCopyRoot::link)
            .field("links", &SceneTestCopyRoot::links);
    }
};

// Template "Turret" ─ "Barrel" (serial 2) ─ "Muzzle"
//                  └ "Spare" (inactive, serial 3)
class Instantiate : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so this comma expression registers the types
    // before the engine exists and before SetUp attaches them. gtest builds a new fixture for each
    // test, so the registration is repeated each time.
    bool registered = (Registry::global().record<SceneTestCopyLink>("SceneTestCopyLink"),
                       Registry::global().add<SceneTestCopyPart>("SceneTestCopyPart"),
                       Registry::global().add<SceneTestCopyRoot>("SceneTestCopyRoot"), true);
    Engine engine;
    Scene& templates = engine.templateScene();
    // These references are bound to objects made through engine, so they must stay declared after
    // it, and each child after its parent.
    SceneObject& turret = templates.createObject("Turret");
    SceneObject& barrel = templates.createObject("Barrel", &turret);
    SceneObject& muzzle = templates.createObject("Muzzle", &barrel);
    SceneObject& spare = templates.createObject("Spare", &turret);
    SceneObject& outside = engine.activeScene().createObject("Outside");
    SceneTestCopyRoot* root = nullptr;
    SceneTestCopyPart* barrelPart = nullptr;
    SceneTestCopyPart* sparePart = nullptr;
    SceneTestCopyPart* outsidePart = nullptr;

    void SetUp() override {
        turret.setTag("Enemy");
        turret.setLayer(5);
        barrel.transform().setLocalPosition({0, 1, 0});
        spare.setActive(false);
        barrelPart = &barrel.addComponent<SceneTestCopyPart>();
        barrelPart->serial = 2;
        sparePart = &spare.addComponent<SceneTestCopyPart>();
        sparePart->serial = 3;
        outsidePart = &outside.addComponent<SceneTestCopyPart>();
        outsidePart->serial = 9;
        root = &turret.addComponent<SceneTestCopyRoot>();
        root->speed = 4.5f;
        root->title = "mk2";
        root->ammo = {3, 2, 1};
        root->muzzle = muzzle;
        root->target = outside;
        root->self = *root;
        // Barrel and turret lie inside the template and outside does not, so the vector has to be
        // handled element by element: 0 and 2 move into the copy, 1 stays as it is.
        root->points = {Ref<SceneObject>(barrel), Ref<SceneObject>(outside), Ref<SceneObject>(turret)};
        root->link = {Ref<SceneTestCopyPart>(barrelPart), Ref<SceneObject>(outside), 0.5f};
        // The first link points wholly inside the template. The second has a part outside and an
        // empty anchor, which must come out of the copy still empty.
        root->links = {{Ref<SceneTestCopyPart>(sparePart), Ref<SceneObject>(muzzle), 1.f},
                       {Ref<SceneTestCopyPart>(outsidePart), {}, 2.f}};
        root->unregistered = 17;
    }
};

TEST_F(Instantiate, CopiesTheHierarchyAndFieldValues) {
    SceneObject* copy = engine.instantiate(turret, Vec3{5, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->scene(), &engine.activeScene());
    EXPECT_EQ(copy->name(), "Turret");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(scenetest::near(copy->transform().position(), {5, 0, 0}));

    SceneObject* cBarrel = copy->find("Barrel");
    SceneObject* cMuzzle = copy->find("Barrel/Muzzle");
    SceneObject* cSpare = copy->find("Spare");
    ASSERT_TRUE(cBarrel && cMuzzle && cSpare);
    // Only the top of the copy takes the given position. Barrel keeps its local (0, 1, 0), so it
    // ends at (5, 0, 0) + (0, 1, 0) = (5, 1, 0).
    EXPECT_TRUE(scenetest::near(cBarrel->transform().position(), {5, 1, 0}));
    EXPECT_FALSE(cSpare->activeSelf());
    EXPECT_EQ(cBarrel->getComponent<SceneTestCopyPart>()->serial, 2);
    EXPECT_EQ(cSpare->getComponent<SceneTestCopyPart>()->serial, 3);

    auto* c = copy->getComponent<SceneTestCopyRoot>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, root);
    EXPECT_EQ(c->speed, 4.5f);
    EXPECT_EQ(c->title, "mk2");
    EXPECT_EQ(c->ammo, (std::vector<int32_t>{3, 2, 1}));
    // The template holds 17 here, so 0 shows that the field was not carried over.
    EXPECT_EQ(c->unregistered, 0);
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(root->created, 0);  // the template is never live
    EXPECT_FALSE(turret.activeInHierarchy());
}

TEST_F(Instantiate, InsideReferencesPointIntoTheCopyOutsideOnesStay) {
    SceneObject* copy = engine.instantiate(turret);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->getComponent<SceneTestCopyRoot>();
    SceneObject* cBarrel = copy->find("Barrel");
    SceneObject* cMuzzle = copy->find("Barrel/Muzzle");
    SceneObject* cSpare = copy->find("Spare");
    ASSERT_TRUE(c && cBarrel && cMuzzle && cSpare);

    EXPECT_EQ(c->muzzle.get(), cMuzzle);
    EXPECT_TRUE(c->seenMuzzleOnCreate);
    EXPECT_EQ(c->target.get(), &outside);
    EXPECT_EQ(c->self.get(), c);
    ASSERT_EQ(c->points.size(), 3u);
    EXPECT_EQ(c->points[0].get(), cBarrel);
    EXPECT_EQ(c->points[1].get(), &outside);
    EXPECT_EQ(c->points[2].get(), copy);
    EXPECT_EQ(c->link.part.get(), cBarrel->getComponent<SceneTestCopyPart>());
    EXPECT_EQ(c->link.anchor.get(), &outside);
    EXPECT_EQ(c->link.weight, 0.5f);
    ASSERT_EQ(c->links.size(), 2u);
    EXPECT_EQ(c->links[0].part.get(), cSpare->getComponent<SceneTestCopyPart>());
    EXPECT_EQ(c->links[0].anchor.get(), cMuzzle);
    EXPECT_EQ(c->links[1].part.get(), outsidePart);
    EXPECT_FALSE(c->links[1].anchor);

    // The template keeps its own references.
    EXPECT_EQ(root->muzzle.get(), &muzzle);
    EXPECT_EQ(root->self.get(), root);
    EXPECT_EQ(root->link.part.get(), barrelPart);
    EXPECT_EQ(root->links[0].anchor.get(), &muzzle);
}

TEST_F(Instantiate, PlacesTheCopyUnderAParentInWorldSpace) {
    SceneObject& parent = engine.activeScene().createObject("Holder");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    // Position and rotation are world values: read as local to Holder, (10, 0, 3) would land at
    // (13, 0, -10). The world turn of 90° equals Holder's own, so the local rotation comes out as
    // identity.
    SceneObject* copy = engine.instantiate(turret, Vec3{10, 0, 3}, Quat::euler(0, 90, 0), &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &parent);
    EXPECT_TRUE(scenetest::near(copy->transform().position(), {10, 0, 3}));
    EXPECT_TRUE(approxEqual(copy->transform().localRotation(), Quat::identity(), 1e-4f));

    // A copy made under an inactive parent waits for it before its hooks run.
    parent.setActive(false);
    SceneObject* waiting = engine.instantiate(turret, {}, {}, &parent);
    auto* c = waiting->getComponent<SceneTestCopyRoot>();
    // The behaviour already exists and can be fetched; only its hooks are held back.
    EXPECT_EQ(c->created, 0);
    parent.setActive(true);
    EXPECT_EQ(c->created, 1);
}

// The source here is a live copy rather than the template, and the new copy goes inside it, so the
// source gains a child from the very call that reads it. A walk that picked up children as they
// appeared could meet its own output.
TEST_F(Instantiate, ACopyMadeInsideItsOwnOriginalIsCopiedOnce) {
    SceneObject* first = engine.instantiate(turret);
    ASSERT_NE(first, nullptr);
    SceneObject* barrelCopy = first->find("Barrel");
    const size_t before = engine.activeScene().objectCount();
    // Copying an object under itself (or under one of its own children) must not copy the copy.
    SceneObject* nested = engine.instantiate(*first, {}, {}, barrelCopy);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->parent(), barrelCopy);
    // One copy is four objects: Turret, Barrel, Muzzle and Spare. Outside and the first copy make
    // 5 before the call, so 9 are expected after it.
    EXPECT_EQ(engine.activeScene().objectCount(), before + 4);
    EXPECT_EQ(nested->find("Barrel/Turret"), nullptr);
    // The first copy's references already point into itself; copying it has to move them on again,
    // into nested.
    EXPECT_EQ(nested->getComponent<SceneTestCopyRoot>()->muzzle.get(), nested->find("Barrel/Muzzle"));
}

}  // namespace
