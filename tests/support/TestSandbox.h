#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bk::test {

// Every test runs in folders of its own: its working folder, the user's home,
// the temporary folder and the program's per-user, shared, data, cache and
// runtime roots all lie in a temporary folder made for the test program and
// removed when it ends, so no test reads what another left behind and none
// writes into the checkout or the developer's own home. The sandbox is made first in main,
// before any application object reads those settings.
class TestSandbox : public ::testing::EmptyTestEventListener {
public:
    TestSandbox(int argc, char** argv)
    {
        // A death test's child runs in the folders of the test that started
        // it, as it inherits them; it may end by _Exit and clean nothing up.
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind("--gtest_internal_run_death_test", 0) == 0) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wexmora-test.XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("wexmora tests: no temporary folder");
            std::exit(2);
        }
        m_root = pattern;
        // A program that ends by exit() (a death test's child, a test of an
        // exit code) never returns from main: its folders go all the same.
        // A forked child shares the folder with its parent and leaves it.
        ownRoot() = {m_root, ::getpid()};
        std::atexit(removeRoot);
        enter("program");
    }
    ~TestSandbox() override { removeRoot(); }
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    // Runs every test, each in a fresh folder of the sandbox.
    int runAllTests()
    {
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(this);
        const int result = RUN_ALL_TESTS();
        listeners.Release(this);
        return result;
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!m_root.empty()) enter("t" + std::to_string(++m_count));
    }

private:
    struct Owned {
        std::filesystem::path root;
        pid_t pid = 0;
    };
    static Owned& ownRoot()
    {
        static Owned owned;
        return owned;
    }
    static void removeRoot()
    {
        Owned& owned = ownRoot();
        if (owned.root.empty() || owned.pid != ::getpid()) return;
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(ignored), ignored);
        std::filesystem::remove_all(owned.root, ignored);
        owned.root.clear();
    }

    void enter(const std::string& name)
    {
        namespace fs = std::filesystem;
        const fs::path dir = m_root / name;
        const auto folder = [&](const char* sub) {
            const fs::path p = dir / sub;
            fs::create_directories(p);
            return p.string();
        };
        ::setenv("HOME", folder("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder("user").c_str(), 1);
        ::setenv("XDG_DATA_HOME", folder("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", folder("cache").c_str(), 1);
        ::setenv("WEXMORA_COMMON_ROOT", folder("shared").c_str(), 1);
        // The temporary folder too: tests running at the same time would
        // otherwise see each other's temporary files.
        ::setenv("TMPDIR", folder("tmp").c_str(), 1);
        const std::string runtime = folder("runtime");
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        fs::current_path(folder("work"));
    }

    std::filesystem::path m_root;
    int m_count = 0;
};

}  // namespace bk::test
