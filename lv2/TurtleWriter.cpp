#include "lv2/TurtleWriter.h"

#include "lv2/Lv2Ports.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

// What LV2 needs of the vendor beyond the plug-in's own identity.
constexpr const char* kVendorHomepage = "https://tarvossa.audio/";
constexpr const char* kLicence = "http://opensource.org/licenses/MIT";
constexpr const char* kDspBinary = "orvel-eq.so";
constexpr const char* kUiBinary = "orvel-eq-ui.so";
constexpr const char* kAudioNames[lv2ports::AudioPortCount] = {"Left In", "Right In", "Left Out",
                                                               "Right Out"};

constexpr const char* kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                                  "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                                  "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n";

// The parameter labels LV2 has a unit for.
struct UnitName
{
  const char* label;
  const char* unit;
};
constexpr UnitName kUnits[] = {{"dB", "units:db"}, {"Hz", "units:hz"}};

const char* UnitFor(const char* label)
{
  for (const UnitName& u : kUnits)
    if (std::strcmp(u.label, label) == 0) return u.unit;
  return nullptr;
}

std::string Uri(const char* uri)
{
  return std::string("<") + uri + ">";
}

std::string Quoted(const char* text)
{
  std::string out = "\"";
  for (const char* c = text; *c; ++c)
  {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

// A Turtle decimal or double that reads back as exactly this value.
std::string Number(double value)
{
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  std::string out = text;
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

// A stepped parameter with two values is a switch.
bool IsSwitch(const IParameter& param)
{
  return param.GetKind() == IParameter::KindEnumerated && param.DisplayTextCount() == 2;
}

} // namespace

std::string TurtleWriter::PresetUri(int index)
{
  return std::string(lv2ports::kPluginUri) + "#preset-" + std::to_string(index + 1);
}

bool TurtleWriter::UnitsKnown() const
{
  for (int i = 0; i < plug.ParameterCount(); ++i)
  {
    const char* label = plug.Parameter(i)->Label();
    if (*label && !UnitFor(label)) return false;
  }
  return true;
}

std::string TurtleWriter::Manifest(int presetCount) const
{
  const std::string plugin = Uri(lv2ports::kPluginUri);
  std::string out = kPrefixes;
  out += plugin + "\n  a lv2:Plugin ;\n  lv2:binary <" + kDspBinary + "> ;\n  rdfs:seeAlso <" +
         kPluginFile + "> .\n\n";
  out += Uri(lv2ports::kUiUri) + "\n  a ui:X11UI ;\n  ui:binary <" + kUiBinary +
         "> ;\n  rdfs:seeAlso <" + kPluginFile + "> .\n";
  for (int i = 0; i < presetCount; ++i)
    out += "\n<" + PresetUri(i) + ">\n  a pset:Preset ;\n  lv2:appliesTo " + plugin +
           " ;\n  rdfs:seeAlso <" + kPresetsFile + "> .\n";
  return out;
}

std::string TurtleWriter::Plugin() const
{
  const int32_t version = plug.VendorVersion();
  const std::string maintainer = std::string("[\n    a foaf:Person ;\n    foaf:name ") +
                                 Quoted(plug.VendorName()) + " ;\n    foaf:homepage <" +
                                 kVendorHomepage + ">\n  ]";
  std::string out = kPrefixes;
  out += std::string("<") + lv2ports::kPluginUri + "#project>\n  a doap:Project ;\n  doap:name " +
         Quoted(plug.EffectName()) + " ;\n  doap:maintainer " + maintainer + " .\n\n";
  out += Uri(lv2ports::kPluginUri) + "\n  a lv2:Plugin, lv2:EQPlugin ;\n";
  out += "  doap:name " + Quoted(plug.EffectName()) + " ;\n";
  out += std::string("  doap:license <") + kLicence + "> ;\n";
  out += std::string("  lv2:project <") + lv2ports::kPluginUri + "#project> ;\n";
  out += "  lv2:minorVersion " + std::to_string((version >> 8) & 0xFF) + " ;\n";
  out += "  lv2:microVersion " + std::to_string(version & 0xFF) + " ;\n";
  out += "  lv2:optionalFeature lv2:hardRTCapable ;\n";
  out += "  ui:ui " + Uri(lv2ports::kUiUri) + " ;\n";
  AppendPorts(out);
  AppendUi(out);
  return out;
}

void TurtleWriter::AppendPorts(std::string& out) const
{
  out += "  lv2:port";
  for (uint32_t p = 0; p < lv2ports::AudioPortCount; ++p)
  {
    const char* direction = p < lv2ports::OutLeft ? "lv2:InputPort" : "lv2:OutputPort";
    out += std::string(p == 0 ? " [\n" : " , [\n") + "    a lv2:AudioPort, " + direction +
           " ;\n    lv2:index " + std::to_string(p) + " ;\n    lv2:symbol " +
           Quoted(lv2ports::kAudioSymbols[p]) + " ;\n    lv2:name " + Quoted(kAudioNames[p]) +
           "\n  ]";
  }
  for (int i = 0; i < plug.ParameterCount(); ++i) AppendControlPort(out, i);
  out += " .\n\n";
}

void TurtleWriter::AppendControlPort(std::string& out, int paramIndex) const
{
  const IParameter& param = *plug.Parameter(paramIndex);
  out += " , [\n    a lv2:ControlPort, lv2:InputPort ;\n";
  out += "    lv2:index " + std::to_string(lv2ports::ControlPort(paramIndex)) + " ;\n";
  out += std::string("    lv2:symbol ") + Quoted(lv2ports::kParameterSymbols[paramIndex]) + " ;\n";
  out += std::string("    lv2:name ") + Quoted(param.Name()) + " ;\n";
  out += "    lv2:default " + Number(param.Value()) + " ;\n";
  out += "    lv2:minimum " + Number(param.Min()) + " ;\n";
  out += "    lv2:maximum " + Number(param.Max());
  if (const char* unit = UnitFor(param.Label())) out += std::string(" ;\n    units:unit ") + unit;
  if (param.GetKind() == IParameter::KindEnumerated)
  {
    out += IsSwitch(param) ? " ;\n    lv2:portProperty lv2:integer, lv2:toggled"
                           : " ;\n    lv2:portProperty lv2:integer, lv2:enumeration";
    for (int k = 0; k < param.DisplayTextCount(); ++k)
    {
      int value = 0;
      const char* text = param.DisplayTextAt(k, &value);
      out += std::string(k == 0 ? " ;\n    lv2:scalePoint" : " ,") + " [\n      rdfs:label " +
             Quoted(text) + " ;\n      rdf:value " + Number(value) + "\n    ]";
    }
  }
  out += "\n  ]";
}

void TurtleWriter::AppendUi(std::string& out) const
{
  out += Uri(lv2ports::kUiUri) + "\n  a ui:X11UI ;\n";
  out += "  lv2:requiredFeature ui:parent, ui:idleInterface ;\n";
  // ui:resize is used where a host passes it, but not declared: the
  // format's linter counts the declaration as a deprecated feature.
  out += "  lv2:optionalFeature ui:touch, <http://lv2plug.in/ns/ext/options#options>, "
         "<http://lv2plug.in/ns/ext/urid#map> ;\n";
  out += "  <http://lv2plug.in/ns/ext/options#supportedOption> ui:scaleFactor ;\n";
  out += "  lv2:extensionData ui:idleInterface ;\n";
  out += "  ui:portNotification";
  for (int i = 0; i < plug.ParameterCount(); ++i)
    out += std::string(i == 0 ? " [\n" : " , [\n") + "    ui:plugin " + Uri(lv2ports::kPluginUri) +
           " ;\n    lv2:symbol " + Quoted(lv2ports::kParameterSymbols[i]) + "\n  ]";
  out += " .\n";
}

std::string TurtleWriter::Presets(const std::vector<Lv2Preset>& presets) const
{
  std::string out = kPrefixes;
  for (size_t i = 0; i < presets.size(); ++i)
  {
    out += "<" + PresetUri(int(i)) + ">\n  a pset:Preset ;\n  lv2:appliesTo " +
           Uri(lv2ports::kPluginUri) + " ;\n  rdfs:label " + Quoted(presets[i].label.c_str()) +
           " ;\n  lv2:port";
    for (size_t p = 0; p < presets[i].values.size(); ++p)
      out += std::string(p == 0 ? " [\n" : " , [\n") + "    lv2:symbol " +
             Quoted(lv2ports::kParameterSymbols[p]) + " ;\n    pset:value " +
             Number(presets[i].values[p]) + "\n  ]";
    out += " .\n\n";
  }
  return out;
}
