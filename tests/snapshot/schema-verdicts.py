#!/usr/bin/python3
"""The JSON Schema's verdict on documents, for the test that holds the schema to the decoder.

Reads {"schema": <path>, "documents": [<text>, ...]} on standard input and prints, one line
per document, "valid", "invalid: <why>" or "not JSON: <why>". A document is parsed strictly,
as RFC 8259 has it (no NaN or Infinity), before the schema sees it; the schema itself is
checked against the 2020-12 metaschema first. Needs Debian's python3-jsonschema.
"""
import json
import sys

import jsonschema


def refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def main():
    request = json.load(sys.stdin)
    with open(request["schema"], encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    for text in request["documents"]:
        try:
            document = json.loads(text, parse_constant=refuse_constant)
        except ValueError as error:
            print(f"not JSON: {error}")
            continue
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
        print("valid" if not errors else f"invalid: {errors[0].message}")


if __name__ == "__main__":
    main()
