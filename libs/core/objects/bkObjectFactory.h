#pragma once

#include "bkCustom.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class bkClassFactory;
class bkChilkat;

// Makes every object by key: the class factory turns the key into a class
// name through the class-lookup table, a registry of class names creates it
// in the data session the caller asked for. Keys of components go to the
// component sub-factory.
class bkObjectFactory : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QObject* oClassFactory MEMBER m_oClassFactory)
    Q_PROPERTY(QObject* oChilkatFactory MEMBER m_oChilkatFactory)
    Q_PROPERTY(int nDataSession MEMBER m_nDataSession)

public:
    // Takes the initialisation values (up to six); answers the new object or
    // null when its initialisation refuses them.
    using Creator = std::function<QObject*(const QVariantList& values)>;

    explicit bkObjectFactory(QObject* parent = nullptr);

    // ---- the class registry (class names compare without regard to case) ----
    static void registerClass(const QString& className, Creator creator);
    template <typename T>
    static void registerClass(const QString& className)
    {
        registerClass<T>(className, [] { return new T(); });
    }
    // A class whose constructor takes settings of its own; make() answers a new T.
    template <typename T, typename Make>
    static void registerClass(const QString& className, Make make)
    {
        registerClass(className, [make](const QVariantList& values) -> QObject* {
            // An initialisation that refuses or fails part way leaves nothing
            // behind: what it took on the way (a run lock, a connection)
            // goes with the object.
            std::unique_ptr<T> o(make());
            if (!o->init(values)) return nullptr;
            return o.release();
        });
    }
    static bool isRegistered(const QString& className);
    // Error 1733 when the class is not registered.
    static QObject* createInstance(const QString& className, const QVariantList& values);

    // values[0], when given: the data session that becomes current and to
    // which every make returns.
    bool init(const QVariantList& values = {}) override;

    // The new object, or null. At most six values (error 1230 beyond).
    Q_INVOKABLE QObject* make(const QString& key, const QString& classLib = {}, const QString& application = {},
                  const QVariantList& values = {});
    Q_INVOKABLE QObject* makeInSession(int dataSession, const QString& key);
    // The creation text of the class factory.
    Q_INVOKABLE QString getClass(const QString& key, const QString& classLib = {}, const QString& application = {});

    void setNDataSession(int id) { m_nDataSession = id; }
    int nDataSession() const { return m_nDataSession; }
    int nInitDataSession() const { return m_nInitDataSession; }
    bkClassFactory* classFactory() const;
    bkChilkat* chilkatFactory() const;

    // The global oFactory; null when none is set.
    static bkObjectFactory* global();
    // The global factory, else one of the process's own, as code that finds
    // no global factory uses.
    static bkObjectFactory& instance();

    // Parses a creation text: 'class'[,'lib'[,'app']]. False when malformed.
    static bool parseCreationText(const QString& text, QString& className, QString& classLib, QString& application);

private:
    QObject* m_oClassFactory = nullptr;
    QObject* m_oChilkatFactory = nullptr;
    int m_nDataSession = 0;
    int m_nInitDataSession = 0;
};
