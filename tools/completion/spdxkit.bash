# SPDX-License-Identifier: Apache-2.0
# bash completion for spdxkit: subcommands, their options and the values of
# --format; file names where a command reads files.
_spdxkit() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local -a words=("${COMP_WORDS[@]}")
  local cword=$COMP_CWORD

  local commands="normalize validate explain extract inspect license licenses"
  local lines="-z --null --jsonl --max-line-bytes -j --threads --cache --progress --no-progress -h --help"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done

  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands --version -h --help" -- "$cur"))
    return
  fi

  case $prev in
    --format)
      case $command in
        normalize) COMPREPLY=($(compgen -W "text tsv jsonl" -- "$cur")) ;;
        validate | extract) COMPREPLY=($(compgen -W "text jsonl" -- "$cur")) ;;
        *) COMPREPLY=($(compgen -W "text json" -- "$cur")) ;;
      esac
      return
      ;;
    --max-line-bytes | -j | --threads | --cache | -e | --expression) return ;;
    -f | --file) _spdxkit_files; return ;;
  esac

  local options
  case $command in
    normalize) options="$lines --strict --precise --format -q --quiet" ;;
    validate) options="$lines -e --expression --engine --format" ;;
    explain) options="$lines -f --file --format" ;;
    extract | inspect) options="$lines --format" ;;
    license) options="--format -h --help" ;;
    licenses) options="--exceptions --deprecated --osi --format -h --help" ;;
  esac
  [[ $command == inspect ]] && options=${options/--format/}

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  elif [[ $command == license ]]; then
    COMPREPLY=($(compgen -W "$(spdxkit licenses 2> /dev/null | cut -f1)" -- "$cur"))
  elif [[ $command != licenses && $command != explain ]]; then
    _spdxkit_files
  fi
}

_spdxkit_files() {
  compopt -o filenames 2> /dev/null
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _spdxkit spdxkit
