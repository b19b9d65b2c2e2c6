/*
 * Exercises owner objects that make members by key with getObjectRef(), keep them in a property
 * named "o" plus the key, and give them up on release(). A typical test runs init() on an owner,
 * asks for a member, then compares the holding property, the lIsNewObjRef() flag and the keys its
 * hook recorded in afterKeys. Owners ended through release() are created with new, because
 * release() destroys them, while the rest live on the stack. The fixture supplies the factory and,
 * unless switched off, the error manager.
 */
#include "ObjectKitTestSupport.h"

#include "bkSession.h"

using namespace kit;

namespace {

class SessionKit : public KitTest {};

class SessionKitWithoutErrorMgr : public KitTest {
protected:
    // Set in the constructor because gtest constructs the fixture before it calls SetUp(), so the
    // flag is already down when set-up runs.
    SessionKitWithoutErrorMgr() { withErrorMgr = false; }
};

// Reads the property and unwraps its value to a plain pointer. A null answer does not show that
// the property exists, so tests that depend on this ask hasProperty() as well.
QObject* held(const QObject* o, const char* property)
{
    return bk::QObjectAdapter::objectOf(bk::QObjectAdapter::readProperty(o, property));
}

// An owner whose declared properties hold members in every way one can.
class HoldingSession : public KitSession {
    Q_OBJECT
    Q_PROPERTY(QObject* oMember MEMBER m_member)
    Q_PROPERTY(QVariant vAlias MEMBER m_alias)
    Q_PROPERTY(QObject* oOther MEMBER m_other)
    Q_PROPERTY(QString cLabel MEMBER m_label)
public:
    QObject* m_member = nullptr;
    QVariant m_alias;
    QObject* m_other = nullptr;
    QString m_label = QStringLiteral("kept");
};

} // namespace

TEST_F(SessionKit, MemberDeletedBehindTheOwnersBackLeavesNoPropertyHoldingIt)
{
    HoldingSession owner;
    owner.init();
    QObject* made = owner.getObjectRef("member");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(owner.m_member, made) << "the declared property takes the member";
    QObject other;
    owner.m_other = &other;
    owner.m_alias = bk::QObjectAdapter::fromObject(made);
    // No Q_PROPERTY declares oCopy, so Qt adds it as a dynamic property, the third kind of holder
    // after the typed and the variant one.
    owner.setProperty("oCopy", bk::QObjectAdapter::fromObject(made));
    // Deleted directly and not through the owner, so the clean-up has to follow from the member's
    // own destruction.
    delete made;
    // Declared, variant and dynamic properties that held it are cleared;
    // what held anything else stays.
    EXPECT_EQ(owner.m_member, nullptr);
    EXPECT_EQ(held(&owner, "vAlias"), nullptr);
    EXPECT_EQ(held(&owner, "oCopy"), nullptr);
    EXPECT_EQ(owner.m_other, &other);
    EXPECT_EQ(owner.m_label, QStringLiteral("kept"));
    // With its property back at null, the same key makes a fresh member, and the flag reports it
    // as new.
    EXPECT_NE(owner.getObjectRef("member"), nullptr);
    EXPECT_TRUE(owner.lIsNewObjRef());
}

TEST_F(SessionKit, MemberIsMadeOnceAndFoundWhateverTheCaseOfTheKey)
{
    KitSession owner;
    owner.init();

    QObject* first = owner.getObjectRef("member");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(owner.lIsNewObjRef());
    EXPECT_EQ(first->parent(), &owner);
    // The key "member" gives the property name "omember", stored in lower case.
    EXPECT_TRUE(owner.dynamicPropertyNames().contains("omember"));

    EXPECT_EQ(owner.getObjectRef("member"), first);
    EXPECT_FALSE(owner.lIsNewObjRef());
    EXPECT_EQ(owner.getObjectRef("MEMBER"), first);
    EXPECT_FALSE(owner.lIsNewObjRef());
    // Names are lowered before they are compared, so a second property differing just in case,
    // such as "oMEMBER", would raise the count to 2.
    int memberProps = 0;
    for (const QByteArray& n : owner.dynamicPropertyNames()) memberProps += n.toLower() == "omember";
    EXPECT_EQ(memberProps, 1);
    // The hook also runs when the member is merely found, and it gets the key in lower case: the
    // third call passed "MEMBER".
    EXPECT_EQ(owner.afterKeys, (QStringList{"member", "member", "member"}));
}

TEST_F(SessionKit, PropertyHoldingNullOrADeletedMemberIsFilledAgain)
{
    KitSession owner;
    owner.init();
    // The property exists but holds null, which counts as unfilled: the member is made and put
    // there.
    owner.setProperty("omember", bk::QObjectAdapter::fromObject(nullptr));
    QObject* made = owner.getObjectRef("member");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(owner.lIsNewObjRef());

    // Deleted behind the owner's back: no dangling pointer is handed out.
    delete made;
    EXPECT_EQ(held(&owner, "omember"), nullptr);
    QObject* again = owner.getObjectRef("member");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(owner.lIsNewObjRef());
}

TEST_F(SessionKit, NamedPropertyHoldsTheMemberInsteadOfOPlusKey)
{
    KitSession owner;
    owner.init();
    // The second argument replaces the default name, so oSFTP holds the object and no "o" plus key
    // property appears. The key still reaches the hook, lowered to "chilkatsftp".
    QObject* sftp = owner.getObjectRef("chilkatSFTP", "oSFTP");
    ASSERT_NE(sftp, nullptr);
    EXPECT_EQ(sftp->objectName(), "kitSftp");
    EXPECT_EQ(held(&owner, "osftp"), sftp);
    EXPECT_FALSE(bk::QObjectAdapter::hasProperty(&owner, "ochilkatSFTP"));
    EXPECT_EQ(owner.afterKeys, QStringList{"chilkatsftp"});
}

TEST_F(SessionKit, BeforeHookMayNameTheProperty)
{
    KitSession owner;
    owner.init();
    // The hook's name overrides the one derived from the key. Two different keys, "member" and
    // "other", therefore meet in oShared, and the second call finds what the first one made.
    owner.redirectProperty = QStringLiteral("oShared");
    QObject* made = owner.getObjectRef("member");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(held(&owner, "oshared"), made);
    EXPECT_FALSE(bk::QObjectAdapter::hasProperty(&owner, "omember"));
    EXPECT_EQ(owner.getObjectRef("other"), made); // found under the same property
}

TEST_F(SessionKit, NoObjectFromTheFactoryLeavesANullMemberAndStillRunsTheHook)
{
    KitSession owner;
    owner.init();
    EXPECT_EQ(owner.getObjectRef("kitGamma"), nullptr); // its only row's condition is false
    EXPECT_FALSE(owner.lIsNewObjRef());
    // Asserted before the value is read, since the point is that the property was created and
    // holds null, not that it is absent.
    ASSERT_TRUE(bk::QObjectAdapter::hasProperty(&owner, "okitGamma"));
    EXPECT_EQ(held(&owner, "okitGamma"), nullptr);
    EXPECT_EQ(owner.afterKeys, QStringList{"kitgamma"});
}

TEST_F(SessionKit, NothingIsMadeWhileAnErrorIsBeingHandled)
{
    KitSession owner;
    owner.init();
    errorMgr->setProcessingError(true);
    EXPECT_EQ(owner.getObjectRef("member"), nullptr);
    EXPECT_FALSE(bk::QObjectAdapter::hasProperty(&owner, "omember")); // left as it was
    errorMgr->setProcessingError(false);
    EXPECT_NE(owner.getObjectRef("member"), nullptr);
}

TEST_F(SessionKit, OperationsAndMembersUseTheOwnersPrivateSession)
{
    // Compared again at the end: the owner's session may be current during its operations and
    // while it makes members, but the caller must get its own session back.
    const int before = bk::DataSession::current().id();
    KitSession owner;
    owner.init();
    ASSERT_NE(owner.dataSessionId(), before);
    EXPECT_TRUE(owner.dataSession().settings().deleted);
    EXPECT_TRUE(owner.dataSession().settings().century);

    EXPECT_EQ(owner.sessionSeenInOperation(), owner.dataSessionId());
    auto* member = dynamic_cast<KitMember*>(owner.getObjectRef("member"));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->nCreatedInSession, owner.dataSessionId());
    EXPECT_EQ(factory->nDataSession(), 0);
    EXPECT_EQ(bk::DataSession::current().id(), before);
}

TEST_F(SessionKit, ReleaseRunsTheHookFirstThenEveryOMemberInNameOrder)
{
    // The list is static and shared between tests, so entries from earlier ones must go first.
    KitMember::cleanups.clear();
    const int aliveBefore = KitMember::alive;
    // Constructed after the count was taken, which is where the + 1 at the end comes from. It sits
    // on the stack, so releasing it along with the owner would destroy it twice.
    KitMember outsider; // referenced, not owned
    auto* owner = new KitSession();
    owner->init();
    owner->getObjectRef("member", "oAlpha")->setObjectName("alpha");
    owner->newObject("oBeta", "kitMember")->setObjectName("beta");
    auto* hand = new KitMember();
    hand->setObjectName("hand");
    hand->setParent(owner);
    // The capital O shows that the prefix is matched whatever its case. The object was made by
    // hand, yet it is released because the owner is its parent.
    owner->setProperty("OHand", bk::QObjectAdapter::fromObject(hand));
    owner->setProperty("oText", QStringLiteral("not an object"));
    owner->setProperty("oOutsider", bk::QObjectAdapter::fromObject(&outsider));
    owner->releaseFirst = "oBeta";

    owner->release();

    // The hook releases oBeta, so beta comes first. The owned members left follow by name, oAlpha
    // before OHand; the text and the outsider leave no entry.
    EXPECT_EQ(KitMember::cleanups, (QStringList{"beta", "alpha", "hand"}));
    EXPECT_EQ(KitMember::alive, aliveBefore + 1); // only the outsider is left
}

TEST_F(SessionKit, LightBaseDropsItsMembersWithoutNameOrderRelease)
{
    KitMember::cleanups.clear();
    const int aliveBefore = KitMember::alive;
    auto* owner = new KitMember();
    owner->setObjectName("owner");
    owner->getObjectRef("member")->setObjectName("m1");
    EXPECT_FALSE(owner->releaseMember("lDestroying")); // read-only
    owner->release();
    // The owner's own clean-up is recorded before its member's, since the member is dropped as
    // part of the owner's destruction.
    EXPECT_EQ(KitMember::cleanups, (QStringList{"owner", "m1"}));
    EXPECT_EQ(KitMember::alive, aliveBefore);
}

TEST_F(SessionKit, NoMemberIsMadeOnceDestructionHasBegun)
{
    struct LateAsker : KitSession {
        QObject** sink = nullptr;
        void releaseMembers() override { *sink = getObjectRef("member", "oLate"); }
    };
    // Starts as a non-null marker that is never dereferenced. A null at the end therefore proves
    // both that releaseMembers() ran and that it was refused a member.
    QObject* late = reinterpret_cast<QObject*>(&late);
    auto* o = new LateAsker();
    o->init();
    // The result goes to a local of the test because the owner no longer exists when it is
    // checked.
    o->sink = &late;
    o->release();
    EXPECT_EQ(late, nullptr);
}

TEST_F(SessionKitWithoutErrorMgr, FaultSurfacesWithItsNumber)
{
    KitSession owner;
    owner.init();
    // With no error manager to take the fault, it reaches the caller as a bkRuntimeError that
    // still carries the number it was raised with.
    try {
        owner.faultyCount(1705);
        FAIL() << "no fault";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), 1705);
    }
}

#include "bkSessionTest.moc"
