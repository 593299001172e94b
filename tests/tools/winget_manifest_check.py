"""Reads a YAML document the way a consumer of mksetup's winget manifests does.

usage: winget_manifest_check.py SCHEMA|- DOCUMENT [FIELD ...]

Loads DOCUMENT with PyYAML, validates it against the JSON schema SCHEMA (skipped for '-'), and
prints each FIELD's value on a line of its own: a FIELD is a path of mapping keys and list indexes
joined by '/', such as Installers/0/Architecture; a text prints as the hexadecimal digits of its
UTF-8 bytes (so that no character is lost on the way), a number as its decimal digits, a missing
field as 'missing'. Exit codes: 0 done, 1 the document does not validate (the validator's message
on stdout), 3 PyYAML or jsonschema is not installed.
"""
import json
import sys

try:
    import jsonschema
    import yaml
except ImportError as missing:
    print(missing)
    sys.exit(3)


def field(document, path):
    value = document
    for key in path.split("/"):
        if isinstance(value, list) and key.isdigit() and int(key) < len(value):
            value = value[int(key)]
        elif isinstance(value, dict) and key in value:
            value = value[key]
        else:
            return "missing"
    if isinstance(value, str):
        return value.encode("utf-8").hex()
    return str(value)


def main():
    schema_path, document_path, fields = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(document_path, encoding="utf-8") as text:
        document = yaml.safe_load(text)
    if schema_path != "-":
        with open(schema_path, encoding="utf-8") as text:
            schema = json.load(text)
        try:
            jsonschema.validate(document, schema)
        except jsonschema.ValidationError as invalid:
            print(invalid.message)
            return 1
    for path in fields:
        print(field(document, path))
    return 0


sys.exit(main())
