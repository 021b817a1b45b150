// Every program the renderer builds compiles as GLSL 3.30 core (desktop) and as GLSL ES
// 3.00 (phones), checked with the reference compiler glslangValidator: the sources are
// written the way the backend hands them to the driver, dialect lines first.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/gl/gl_shader.h"
#include "frontend/gl/shader_sources.h"

// Runs the suite once per dialect, and each run walks the renderer's whole program table. For each
// entry the defines are split, the vertex and fragment texts are assembled and written to scratch
// files, and an external validator process is spawned on each file. A non-zero status fails the
// expectation and carries the tool's output into the message. A separate test checks the assembled
// text directly, with no process involved.
extern char** environ;

namespace {

using namespace cp::gl;

// Empty pieces are dropped, so "A;;B" gives A and B, and a program without defines gives an empty
// list rather than one blank define.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep))
    if (!part.empty()) out.push_back(part);
  return out;
}

// Runs glslangValidator on one file; its exit status, with what it printed in `log`.
int Validate(const std::string& file, std::string& log) {
  std::string out = file + ".log";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open above: descriptor 2 copies whatever 1 is at that moment, so both streams
  // land in the log file.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::string prog = "glslangValidator";
  std::vector<char*> argv = {prog.data(), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  // Errors come back as the return value, not through errno. A tool that cannot be started fails
  // the test instead of skipping it.
  int rc = posix_spawnp(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    log = "cannot run glslangValidator (Debian package glslang-tools, installed by tools/install-deps.sh)";
    return -1;
  }
  int status = 0;
  // Waiting first means the log is complete when read, and leaves no zombie behind.
  waitpid(pid, &status, 0);
  std::ifstream in(out);
  log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A validator killed by a signal has no exit status; -1 keeps that from passing as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ShaderDialects : public ::testing::TestWithParam<ShaderDialect> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory,
    // which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() / ("cp-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_P(ShaderDialects, EveryProgramCompiles) {
  const ShaderDialect dialect = GetParam();
  const char* tag = dialect == ShaderDialect::Glsl330Core ? "core" : "es";
  // With an empty table the loop below would pass without checking anything.
  ASSERT_GT(shaders::kAllProgramCount, 0);
  for (int i = 0; i < shaders::kAllProgramCount; ++i) {
    const shaders::ProgramSource& p = shaders::kAllPrograms[i];
    std::vector<std::string> defines = Split(p.defines, ';');
    for (auto [stage, src, ext] : {std::tuple{ShaderStage::Vertex, p.vertex, ".vert"},
                                   std::tuple{ShaderStage::Fragment, p.fragment, ".frag"}}) {
      // The index keeps entries sharing a name apart, and the extension tells the validator which
      // stage to compile.
      std::string file = (dir_ / (std::string(p.name) + "_" + std::to_string(i) + "_" + tag + ext)).string();
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the validator opens it.
      std::ofstream(file) << ShaderText(dialect, stage, defines, src);
      std::string log;
      EXPECT_EQ(Validate(file, log), 0) << p.name << " [" << p.defines << "] " << ext << " (" << tag << "):\n" << log;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, ShaderDialects,
                         ::testing::Values(ShaderDialect::Glsl330Core, ShaderDialect::GlslEs300),
                         [](const auto& info) { return info.param == ShaderDialect::Glsl330Core ? "Glsl330Core" : "GlslEs300"; });

TEST(ShaderDialectLines, EsDeclaresThePrecisionsCoreLeavesOut) {
  EXPECT_EQ(DialectLines(ShaderDialect::Glsl330Core, ShaderStage::Fragment), "#version 330 core\n");
  std::string es = DialectLines(ShaderDialect::GlslEs300, ShaderStage::Fragment);
  // Finding the text at position 0 means it starts the string; GLSL ES requires the version line
  // to come first.
  EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
  EXPECT_NE(es.find("precision highp float;"), std::string::npos);
  EXPECT_NE(es.find("sampler2DShadow"), std::string::npos);
  std::string text = ShaderText(ShaderDialect::GlslEs300, ShaderStage::Vertex, {"GLOW 1"}, "void main() {}\n");
  EXPECT_EQ(text.rfind("#version 300 es\n", 0), 0u);
  EXPECT_NE(text.find("\n#define GLOW 1\nvoid main() {}\n"), std::string::npos);
}

}  // namespace
